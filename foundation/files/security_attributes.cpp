/*
 * Resolves account names to user ids through the system's user database and combines an owner with
 * an ordered access list into one attribute record. TAccessControlList collects the entries, and
 * TAccessAttributes takes a built copy of them, so later changes to the list do not reach it.
 */
#include "foundation/files/security_attributes.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

std::optional<TSid> lookUpAccount(const QByteArray& name)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, so a fixed size is used then.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // An unknown name is no error to getpwnam_r: it returns 0 and leaves found null, so both must
    // be checked.
    if (::getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return TSid {found->pw_uid};
}

QString currentUserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString();
    // The name lies in buffer, so it is converted to a QString of its own before the buffer goes.
    return QString::fromLocal8Bit(found->pw_name);
}

}  // namespace

const std::optional<TSid> gEveryoneSid;

std::optional<TSid> GetAccountSid(const QString& account)
{
    if (account.isEmpty())
        return gEveryoneSid;
    return lookUpAccount(account.toLocal8Bit());
}

TAccessEntry::TAccessEntry(bool deny, quint32 mask, TSid sid) : Deny(deny), Mask(mask), Sid(sid)
{}

bool TAccessControlList::AddAllowed(const QString& account, quint32 mask)
{
    const std::optional<TSid> sid = GetAccountSid(account);
    if (!sid)
        return false;
    fEntries.emplace_back(false, mask, *sid);
    return true;
}

// Puts denying entries before allowing ones and keeps the order within each group: allow A, deny
// B, allow C becomes deny B, allow A, allow C.
std::vector<TAccessEntry> TAccessControlList::BuildAcl() const
{
    std::vector<TAccessEntry> acl;
    acl.reserve(fEntries.size());
    for (const TAccessEntry& e : fEntries) {
        if (e.Deny)
            acl.push_back(e);
    }
    for (const TAccessEntry& e : fEntries) {
        if (!e.Deny)
            acl.push_back(e);
    }
    return acl;
}

int TAccessControlList::RequiredSize() const
{
    return 8 + Count() * static_cast<int>(sizeof(TSid) + 8);
}

TAccessAttributes::TAccessAttributes(const TAccessControlList& list)
{
    // The list is set only once the owner is resolved, and SetDacl is what marks the record valid.
    if (SetOwner(QString()))
        SetDacl(list);
}

bool TAccessAttributes::SetOwner(const QString& userName)
{
    const QString name = userName.isEmpty() ? currentUserName() : userName;
    if (name.isEmpty())
        return false;
    // Uses lookUpAccount directly, since GetAccountSid gives an empty name a different meaning.
    const std::optional<TSid> sid = lookUpAccount(name.toLocal8Bit());
    if (!sid)
        return false;
    fRecord.Owner = *sid;
    return true;
}

void TAccessAttributes::SetDacl(const TAccessControlList& list)
{
    fRecord.Dacl = list.BuildAcl();
    fValid = true;
}

const TSecurityAttributes* TAccessAttributes::GetAttributes() const
{
    if (!gEveryoneSid || !fValid)
        return nullptr;
    return &fRecord;
}

// Must stay above the attributes, whose constructor reads it; globals in one file are initialized
// in the order of their definitions.
const TAccessControlList gDefaultAccessList;
const TAccessAttributes gDefaultAccessAttributes(gDefaultAccessList);
