#include "platform/registry/registry_store.h"

#include "platform/files/damaged_file.h"
#include "platform/registry/installation_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace registry {

// ---- values ----------------------------------------------------------------------------

RegValue RegValue::fromString(const QString& text, RegValueType type)
{
    return {type, text.toUtf8()};
}

RegValue RegValue::fromMultiString(const QStringList& texts)
{
    QByteArray data;
    for (const QString& text : texts) {
        data += text.toUtf8();
        data += '\0';
    }
    return {REG_MULTI_SZ, data};
}

RegValue RegValue::fromDword(std::uint32_t number)
{
    QByteArray data(4, '\0');
    qToLittleEndian(number, data.data());
    return {REG_DWORD, data};
}

RegValue RegValue::fromQword(std::uint64_t number)
{
    QByteArray data(8, '\0');
    qToLittleEndian(number, data.data());
    return {REG_QWORD, data};
}

RegValue RegValue::fromBinary(const QByteArray& bytes)
{
    return {REG_BINARY, bytes};
}

QString RegValue::toString() const
{
    return QString::fromUtf8(data);
}

QStringList RegValue::toMultiString() const
{
    QStringList texts;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\0', start);
        if (end < 0)
            end = data.size();
        texts << QString::fromUtf8(data.mid(start, end - start));
        start = end + 1;
    }
    return texts;
}

std::uint32_t RegValue::toDword() const
{
    return data.size() == 4 ? qFromLittleEndian<std::uint32_t>(data.constData()) : 0;
}

std::uint64_t RegValue::toQword() const
{
    return data.size() == 8 ? qFromLittleEndian<std::uint64_t>(data.constData()) : 0;
}

// ---- database --------------------------------------------------------------------------

namespace {

constexpr int kBusyTimeoutMs = 30000;

// Key ids are never used again (AUTOINCREMENT): an object of this or another process that
// still holds the id of a deleted key must find it gone, never a newer key that took its id.
const char* const kSchema
    = "CREATE TABLE IF NOT EXISTS keys("
      " id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT "
      "NULL,"
      " UNIQUE(parent, fold));"
      "CREATE TABLE IF NOT EXISTS vals("
      " key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL, type INTEGER NOT NULL,"
      " data BLOB NOT NULL, PRIMARY KEY(key, fold)) WITHOUT ROWID;"
      "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES(1, 0, '', '');";

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

QStringList splitPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

}  // namespace

// A connection's prepared statements, each prepared once and kept for its next use: preparing
// costs more than most of the reads (a program's start reads hundreds of settings). A statement
// in use is taken out, so a second use of the same text meanwhile gets one of its own.
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache() { Clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement of sql (a text that lives as long as the program), prepared on db when none
    // is kept; nullptr when it cannot be prepared.
    sqlite3_stmt* Take(sqlite3* db, const char* sql)
    {
        if (const auto kept = idle_.find(sql); kept != idle_.end()) {
            sqlite3_stmt* stmt = kept->second;
            idle_.erase(kept);
            return stmt;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr;
        }
        return stmt;
    }
    // Reset first: a statement left on a row would hold its read transaction open, and the
    // connection would go on seeing the database as it was then.
    void GiveBack(const char* sql, sqlite3_stmt* stmt)
    {
        if (!stmt)
            return;
        sqlite3_reset(stmt);
        if (!idle_.emplace(sql, stmt).second)
            sqlite3_finalize(stmt);
    }
    void Clear()
    {
        for (const auto& [sql, stmt] : idle_)
            sqlite3_finalize(stmt);
        idle_.clear();
    }

private:
    std::map<const char*, sqlite3_stmt*> idle_;
};

namespace {

// A prepared statement of a connection's cache, given back when done.
class Statement {
public:
    Statement(StatementCache& cache, sqlite3* db, const char* sql)
        : cache_(cache), sql_(sql), stmt_(cache.Take(db, sql))
    {}
    ~Statement() { cache_.GiveBack(sql_, stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& bind(int index, std::int64_t value)
    {
        if (stmt_)
            sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    Statement& bind(int index, const QString& text)
    {
        if (stmt_) {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Statement& bindBlob(int index, const QByteArray& bytes)
    {
        // A zero-length blob must still be a blob, not NULL (the column is NOT NULL).
        if (stmt_)
            sqlite3_bind_blob(stmt_, index, bytes.isEmpty() ? "" : bytes.constData(), int(bytes.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }
    std::int64_t int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    QString text(int column) const
    {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(chars, sqlite3_column_bytes(stmt_, column));
    }
    QByteArray blob(int column) const
    {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QByteArray(bytes, sqlite3_column_bytes(stmt_, column));
    }

private:
    StatementCache& cache_;
    const char* const sql_;
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// For the statements that set up a connection. Switching a new database to WAL takes an
// exclusive lock, and a second process opening the store at that moment gets SQLITE_BUSY at
// once, without SQLite's busy handler being asked; so wait and try again, as long as the
// busy time-out allows.
bool execSetUp(sqlite3* db, const char* sql)
{
    for (int waited = 0;; waited += 10) {
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            return true;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            return false;
        if (waited >= kBusyTimeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

enum class StoreAccess { None, ReadOnly, ReadWrite };

// Creates the database file private to the user before SQLite opens it; SQLite gives its WAL
// and shared-memory files the same permissions. Only a regular file of this user is taken: a
// link in its place would have the store change and write another file, or create one where
// the link points. The reason for a refusal goes to the warning output.
bool preparePrivateFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists()) {
        if (!QDir().mkpath(folder))
            return false;
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qWarning("Registry store %s cannot be opened: %s", native.constData(),
                 errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return false;
    }
    struct stat info {};
    const char* refusal = nullptr;
    if (::fstat(fd, &info) != 0)
        refusal = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        refusal = "it is not a regular file";
    else if (info.st_uid != ::geteuid())
        refusal = "it belongs to another user";
    else if (::fchmod(fd, 0600) != 0)
        refusal = std::strerror(errno);
    ::close(fd);
    if (refusal)
        qWarning("Registry store %s refused: %s", native.constData(), refusal);
    return refusal == nullptr;
}

// The installation's store folder of this program, empty for a program run from the build tree.
const QString& installationFolder()
{
    static const QString folder = InstallationStoreFolder(RunningProgramFolder());
    return folder;
}

bool isInstallationRoot(HKEY root)
{
    return root != HKEY_CURRENT_USER && !installationFolder().isEmpty();
}

// Creates an installation's store readable by every user of the installation, when the folder
// may be written. A user who cannot write it (it was installed by another, or is read-only)
// gets it to read. Links are refused as for the private stores. How it may be opened.
StoreAccess prepareSharedFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QByteArray native = QFile::encodeName(path);
    StoreAccess access = StoreAccess::ReadWrite;
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        access = StoreAccess::ReadOnly;
        fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        // Not installed yet (no store to read): the values read as missing.
        if (errno != ENOENT)
            qWarning("Registry store %s cannot be opened: %s", native.constData(),
                     errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return StoreAccess::None;
    }
    struct stat info {};
    const char* refusal = nullptr;
    if (::fstat(fd, &info) != 0)
        refusal = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        refusal = "it is not a regular file";
    else if (access == StoreAccess::ReadWrite && info.st_uid == ::geteuid() && ::fchmod(fd, 0644) != 0)
        refusal = std::strerror(errno);
    ::close(fd);
    if (refusal) {
        qWarning("Registry store %s refused: %s", native.constData(), refusal);
        return StoreAccess::None;
    }
    return access;
}

std::mutex gDamageMutex;
std::function<void(const QString&)> gDamageReporter;
QStringList gUnreportedDamage;

void reportDamage(const QString& note)
{
    qWarning("%s", qUtf8Printable(note));
    std::function<void(const QString&)> reporter;
    {
        std::lock_guard lock(gDamageMutex);
        if (!gDamageReporter) {
            gUnreportedDamage << note;
            return;
        }
        reporter = gDamageReporter;
    }
    reporter(note);
}

// Whether the open database is damaged: it is no database, or SQLite's quick check finds a
// fault. A store that is only busy (another process writing) is not damaged.
bool isDamaged(sqlite3* db)
{
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    bool faultFound = false;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            faultFound = faultFound || !row || std::strcmp(row, "ok") != 0;
        }
    }
    sqlite3_finalize(check);
    const int primary = rc & 0xff;
    return faultFound || primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Moves the damaged database and its write-ahead log aside (the shared-memory index is only a
// cache of the log and is removed); the name it went to, empty when it could not be moved.
QString moveAside(const QString& path)
{
    const QString aside = MoveDamagedFileAside(path, {QStringLiteral("-wal")});
    if (!aside.isEmpty())
        QFile::remove(path + QStringLiteral("-shm"));
    return aside;
}

// The stores are small and read mostly at start-up. SQLite's defaults give each connection a
// lookaside pool and a first block of page cache that it threads a free list through at once,
// touching some 200 KB per connection before a row is read; a program opens three of them
// before its first window. Without them, memory is taken from malloc as rows need it. The
// stores are this process's only SQLite users, so the setting is theirs to make, once, before
// SQLite is initialised.
void configureSqliteMemory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    });
}

}  // namespace

struct RegistryStore::Impl {
    std::mutex mutex;
    sqlite3* db = nullptr;
    StatementCache statements;

    ~Impl()
    {
        statements.Clear();
        if (db)
            sqlite3_close_v2(db);
    }

    Statement statement(const char* sql) { return Statement(statements, db, sql); }

    // Runs body inside one write transaction; rolls back when it answers false.
    template <typename Body>
    bool write(Body&& body)
    {
        if (!statement("BEGIN IMMEDIATE").run())
            return false;
        if (!body()) {
            statement("ROLLBACK").run();
            return false;
        }
        if (statement("COMMIT").run())
            return true;
        statement("ROLLBACK").run();
        return false;
    }

    bool keyExists(KeyId key)
    {
        Statement s = statement("SELECT 1 FROM keys WHERE id = ?");
        return s.bind(1, key).step() == SQLITE_ROW;
    }

    std::optional<KeyId> child(KeyId parent, const QString& name)
    {
        Statement s = statement("SELECT id FROM keys WHERE parent = ? AND fold = ?");
        if (s.bind(1, parent).bind(2, fold(name)).step() == SQLITE_ROW)
            return s.int64(0);
        return std::nullopt;
    }

    std::optional<KeyId> find(KeyId base, const QStringList& parts)
    {
        if (!keyExists(base))
            return std::nullopt;
        KeyId key = base;
        for (const QString& part : parts) {
            const auto next = child(key, part);
            if (!next)
                return std::nullopt;
            key = *next;
        }
        return key;
    }
};

RegistryStore::RegistryStore(std::unique_ptr<Impl> impl) : d(std::move(impl))
{}
RegistryStore::~RegistryStore() = default;

QString RegistryStore::DatabasePath(HKEY root)
{
    QString name;
    switch (root) {
    case HKEY_CURRENT_USER:
        name = QStringLiteral("HKEY_CURRENT_USER.db");
        break;
    case HKEY_LOCAL_MACHINE:
        name = QStringLiteral("HKEY_LOCAL_MACHINE.db");
        break;
    case HKEY_CLASSES_ROOT:
        name = QStringLiteral("HKEY_CLASSES_ROOT.db");
        break;
    }
    if (name.isEmpty())
        return QString();
    if (isInstallationRoot(root))
        return installationFolder() + QLatin1Char('/') + name;
    const bool user = root == HKEY_CURRENT_USER;
    const QString base = QStandardPaths::writableLocation(user ? QStandardPaths::GenericConfigLocation
                                                               : QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    return base + QStringLiteral("/Kestrune/") + name;
}

void RegistryStore::SetDamageReporter(std::function<void(const QString& note)> reporter)
{
    QStringList earlier;
    {
        std::lock_guard lock(gDamageMutex);
        gDamageReporter = reporter;
        if (reporter)
            earlier.swap(gUnreportedDamage);
    }
    for (const QString& note : earlier)
        reporter(note);
}

std::unique_ptr<RegistryStore::Impl> RegistryStore::openHealthy(const QString& path, bool shared,
                                                                bool* writable)
{
    configureSqliteMemory();
    const QByteArray native = QFile::encodeName(path);
    for (bool movedAside = false;; movedAside = true) {
        const StoreAccess access = shared
            ? prepareSharedFile(path)
            : (preparePrivateFile(path) ? StoreAccess::ReadWrite : StoreAccess::None);
        if (access == StoreAccess::None)
            return nullptr;
        *writable = access == StoreAccess::ReadWrite;
        auto impl = std::make_unique<Impl>();
        // NOFOLLOW: a link put in the file's place after the check above is refused as well.
        const int mode = *writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(native.constData(), &impl->db, mode | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                            nullptr)
            != SQLITE_OK)
            return nullptr;
        sqlite3_busy_timeout(impl->db, kBusyTimeoutMs);
        if (!isDamaged(impl->db))
            return impl;
        impl.reset();
        // Only who may write the store may replace it; a reader keeps away from it.
        const QString aside = movedAside || !*writable ? QString() : moveAside(path);
        if (aside.isEmpty()) {
            qWarning("Registry store %s is damaged and could not be replaced", native.constData());
            return nullptr;
        }
        reportDamage(QStringLiteral("The settings store %1 was damaged: it was moved to %2 and a new, empty "
                                    "one was made")
                         .arg(path, aside));
    }
}

std::shared_ptr<RegistryStore> RegistryStore::Open(HKEY root)
{
    // One connection per database and process. A child made by fork() must not use its
    // parent's connection, so the process id is part of the cache key; the parent's entries
    // are left untouched in the child.
    static std::mutex cacheMutex;
    static std::map<std::pair<pid_t, QString>, std::shared_ptr<RegistryStore>> cache;

    const QString path = DatabasePath(root);
    if (path.isEmpty())
        return nullptr;
    std::lock_guard lock(cacheMutex);
    const auto cacheKey = std::make_pair(::getpid(), path);
    if (auto it = cache.find(cacheKey); it != cache.end())
        return it->second;

    const bool shared = isInstallationRoot(root);
    bool writable = false;
    auto impl = openHealthy(path, shared, &writable);
    if (!impl)
        return nullptr;
    if (writable) {
        // WAL keeps readers and the one writer apart; NORMAL synchronisation is enough for a
        // killed process (the WAL is replayed or ignored as a whole transaction). An
        // installation's store keeps the rollback journal: a reader of a WAL database writes
        // its shared-memory file, which a user who may not write the installation cannot.
        const bool journal = shared ? execSetUp(impl->db, "PRAGMA journal_mode=DELETE")
                                    : (execSetUp(impl->db, "PRAGMA journal_mode=WAL")
                                       && execSetUp(impl->db, "PRAGMA synchronous=NORMAL"));
        if (!journal)
            return nullptr;
        if (!impl->write([&] { return exec(impl->db, kSchema); }))
            return nullptr;
    }

    auto store = std::shared_ptr<RegistryStore>(new RegistryStore(std::move(impl)));
    cache.emplace(cacheKey, store);
    return store;
}

std::optional<RegistryStore::KeyId> RegistryStore::FindKey(KeyId base, const QString& path)
{
    std::lock_guard lock(d->mutex);
    return d->find(base, splitPath(path));
}

std::optional<RegistryStore::KeyId> RegistryStore::CreateKey(KeyId base, const QString& path)
{
    const QStringList parts = splitPath(path);
    std::lock_guard lock(d->mutex);
    if (const auto existing = d->find(base, parts))
        return existing;
    std::optional<KeyId> result;
    const bool ok = d->write([&] {
        if (!d->keyExists(base))
            return false;
        KeyId key = base;
        for (const QString& part : parts) {
            if (const auto next = d->child(key, part)) {
                key = *next;
                continue;
            }
            Statement insert = d->statement("INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
            if (!insert.bind(1, key).bind(2, part).bind(3, fold(part)).run())
                return false;
            key = sqlite3_last_insert_rowid(d->db);
        }
        result = key;
        return true;
    });
    return ok ? result : std::nullopt;
}

bool RegistryStore::DeleteKey(KeyId base, const QString& path)
{
    const QStringList parts = splitPath(path);
    std::lock_guard lock(d->mutex);
    return d->write([&] {
        const auto key = d->find(base, parts);
        if (!key || *key == kRootKey)
            return false;
        // Values first, then the keys, both of the key and everything below it.
        Statement values
            = d->statement("DELETE FROM vals WHERE key IN (WITH RECURSIVE sub(id) AS ("
                           " SELECT ? UNION ALL SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id)"
                           " SELECT id FROM sub)");
        Statement keys
            = d->statement("DELETE FROM keys WHERE id IN (WITH RECURSIVE sub(id) AS ("
                           " SELECT ? UNION ALL SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id)"
                           " SELECT id FROM sub)");
        return values.bind(1, *key).run() && keys.bind(1, *key).run();
    });
}

bool RegistryStore::KeyExists(KeyId key)
{
    std::lock_guard lock(d->mutex);
    return d->keyExists(key);
}

QStringList RegistryStore::SubKeyNames(KeyId key)
{
    std::lock_guard lock(d->mutex);
    QStringList names;
    Statement s = d->statement("SELECT name FROM keys WHERE parent = ? AND id <> 1 ORDER BY fold");
    s.bind(1, key);
    while (s.step() == SQLITE_ROW)
        names << s.text(0);
    return names;
}

QStringList RegistryStore::ValueNames(KeyId key)
{
    std::lock_guard lock(d->mutex);
    QStringList names;
    Statement s = d->statement("SELECT name FROM vals WHERE key = ? ORDER BY fold");
    s.bind(1, key);
    while (s.step() == SQLITE_ROW)
        names << s.text(0);
    return names;
}

std::optional<RegValue> RegistryStore::QueryValue(KeyId key, const QString& name)
{
    std::lock_guard lock(d->mutex);
    Statement s = d->statement("SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    if (s.bind(1, key).bind(2, fold(name)).step() != SQLITE_ROW)
        return std::nullopt;
    return RegValue {RegValueType(s.int64(0)), s.blob(1)};
}

bool RegistryStore::SetValue(KeyId key, const QString& name, const RegValue& value)
{
    std::lock_guard lock(d->mutex);
    return d->write([&] {
        if (!d->keyExists(key))
            return false;
        // An existing value keeps the spelling of its name, as the registry does.
        Statement s = d->statement(
            "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
            " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        return s.bind(1, key)
            .bind(2, name)
            .bind(3, fold(name))
            .bind(4, std::int64_t(value.type))
            .bindBlob(5, value.data)
            .run();
    });
}

bool RegistryStore::DeleteValue(KeyId key, const QString& name)
{
    std::lock_guard lock(d->mutex);
    return d->write([&] {
        Statement s = d->statement("DELETE FROM vals WHERE key = ? AND fold = ?");
        return s.bind(1, key).bind(2, fold(name)).run() && sqlite3_changes(d->db) > 0;
    });
}

}  // namespace registry
