#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The registry store: a typed, hierarchical key store with the registry's semantics, one SQLite
// database per root. Keys hold sub-keys, named values and a default value (the value with the
// empty name); names compare without regard to case and keep the spelling they were created
// with. Every write is one transaction, so a process killed at any moment leaves every value
// either old or new; several processes may use a store at once (WAL, busy time-out).
//
// HKEY_CURRENT_USER lives in $XDG_CONFIG_HOME/Kestrune/, private to the user (0600).
// HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT belong to the installation: an installed program keeps
// them in its installation's store folder (platform/registry/installation_folder.h), written by
// the installer and readable by every user (0644; read-only to a user who may not write them,
// whose writes then fail); a program run from the build tree keeps them, private, in
// $XDG_DATA_HOME/Kestrune/.
//
// A database that is damaged (no database at all, or failing SQLite's quick check) would lose
// whatever is saved into it: the first open in a process moves it aside, with its write-ahead
// log, to its name followed by ".damaged-" and the date (yyyy-MM-dd, "-2" and on for a second
// one that day), and makes a new, empty one in its place; the other roots are not touched.
namespace registry {

enum HKEY : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

enum RegValueType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
    REG_QWORD = 11,
};

// A stored value: its type and its data. Texts (REG_SZ, REG_EXPAND_SZ) are held as UTF-8,
// REG_MULTI_SZ as its UTF-8 strings each followed by a zero byte, REG_DWORD and REG_QWORD as
// 4 and 8 little-endian bytes, REG_BINARY as given.
struct RegValue {
    RegValueType type = REG_NONE;
    QByteArray data;

    static RegValue fromString(const QString& text, RegValueType type = REG_SZ);
    static RegValue fromMultiString(const QStringList& texts);
    static RegValue fromDword(std::uint32_t number);
    static RegValue fromQword(std::uint64_t number);
    static RegValue fromBinary(const QByteArray& bytes);

    bool isText() const { return type == REG_SZ || type == REG_EXPAND_SZ; }
    QString toString() const;  // the text of a REG_SZ or REG_EXPAND_SZ value
    QStringList toMultiString() const;  // the strings of a REG_MULTI_SZ value
    std::uint32_t toDword() const;  // 0 unless the data has 4 bytes
    std::uint64_t toQword() const;  // 0 unless the data has 8 bytes
};

// One root's database. Open() hands out one shared store per root and process; every
// operation may be called from any thread (each runs under the store's own lock).
// Key paths are relative to a base key and separate their keys with "\"; empty parts are
// ignored, so "" names the base key itself. A key's id is never given to another key, so an
// id kept after its key was deleted (here or by another process) names nothing.
class RegistryStore {
public:
    using KeyId = std::int64_t;
    static constexpr KeyId kRootKey = 1;

    // The store of a root, or nullptr when its database cannot be opened or created.
    static std::shared_ptr<RegistryStore> Open(HKEY root);
    // The database file of a root under the current environment.
    static QString DatabasePath(HKEY root);
    // Where the note that a damaged store was moved aside goes, besides the warning output:
    // the notes of earlier moves are handed to it at once, later ones as they happen, each once.
    static void SetDamageReporter(std::function<void(const QString& note)> reporter);

    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    std::optional<KeyId> FindKey(KeyId base, const QString& path);
    // Finds the key, creating every missing key on the way; nullopt when the base is gone or
    // the write fails.
    std::optional<KeyId> CreateKey(KeyId base, const QString& path);
    // Removes the key with all its sub-keys and values; false when it does not exist or the
    // path names the root.
    bool DeleteKey(KeyId base, const QString& path);
    bool KeyExists(KeyId key);
    // The name of a key as spelled when created ("" for the root).
    QStringList SubKeyNames(KeyId key);
    QStringList ValueNames(KeyId key);

    std::optional<RegValue> QueryValue(KeyId key, const QString& name);
    // False when the key no longer exists or the write fails.
    bool SetValue(KeyId key, const QString& name, const RegValue& value);
    bool DeleteValue(KeyId key, const QString& name);

private:
    struct Impl;
    explicit RegistryStore(std::unique_ptr<Impl> impl);
    // A connection to the database at path, a damaged one replaced first (by who may write it);
    // nullptr on failure. A shared store is the installation's (readable by all, read-only to
    // who may not write it); writable tells how it was opened.
    static std::unique_ptr<Impl> openHealthy(const QString& path, bool shared, bool* writable);
    std::unique_ptr<Impl> d;
};

}  // namespace registry
