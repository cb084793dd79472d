#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>
#include <vector>

// Security attributes for the folders and files the system creates.
//
// The data folder is per user here, and nothing the system creates is given to everyone:
// folders and files are created with the process's default permissions (umask), and the
// stores that must stay private (the registry databases, the runtime folder) set 0600/0700
// themselves. So the process-wide set `gDefaultAccessAttributes` yields no attributes, and
// ForceDirectoriesW and CreateFileForWriteW use the default permissions. The classes keep their
// operations for the callers that build an access list; an account is identified by its user
// id, and the well-known "everyone" identifier is not made here.
//
// The globals are made at start-up, before any file is created, and are read-only afterwards:
// any thread may read them.

// An account's security identifier: its user id.
struct TSid {
    uid_t Uid = 0;
    bool operator==(const TSid&) const = default;
};

// The identifier of a local account; nothing when there is no such account. An empty name
// gives the shared `gEveryoneSid`.
std::optional<TSid> GetAccountSid(const QString& account);

// The well-known identifier of everyone: absent here (see above).
extern const std::optional<TSid> gEveryoneSid;

class TAccessEntry {
public:
    TAccessEntry(bool deny, quint32 mask, TSid sid);
    bool Deny;
    quint32 Mask;
    TSid Sid;
};

// An access list under construction.
class TAccessControlList {
public:
    // Adds an allow entry for the account with the access mask; false when the account has no
    // identifier.
    bool AddAllowed(const QString& account, quint32 mask);
    // The entries in the order they take effect: every deny entry, then every allow entry,
    // each group in the order added.
    std::vector<TAccessEntry> BuildAcl() const;
    // Bytes the access list needs: 8 for its header, plus the identifier's length and 8 for
    // each entry.
    int RequiredSize() const;
    int Count() const { return static_cast<int>(fEntries.size()); }

private:
    std::vector<TAccessEntry> fEntries;
};

// The record handed to folder and file creation.
struct TSecurityAttributes {
    TSid Owner;
    std::vector<TAccessEntry> Dacl;
    bool InheritHandle = false;
};

class TAccessAttributes {
public:
    // Sets the owner to the current user and, only when that works, the access list.
    explicit TAccessAttributes(const TAccessControlList& list);
    // An empty name means the current user. False when the account has no identifier.
    bool SetOwner(const QString& userName);
    // Takes the built list and marks the attributes valid.
    void SetDacl(const TAccessControlList& list);
    bool Valid() const { return fValid; }
    // The record for creation calls; nothing (the default permissions apply) while the
    // attributes are not valid or the identifier of everyone does not exist.
    const TSecurityAttributes* GetAttributes() const;

private:
    bool fValid = false;
    TSecurityAttributes fRecord;
};

// The process-wide list (no entries: everyone is given nothing) and attributes.
extern const TAccessControlList gDefaultAccessList;
extern const TAccessAttributes gDefaultAccessAttributes;
