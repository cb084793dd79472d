/*
 * Checks RegistryStore from single values up to damage, killed writers and competing processes,
 * partly by looking at its SQLite file directly. A test opens the store of a root, gets key ids
 * from CreateKey or FindKey and uses these ids for values. Tests that need a second process fork
 * through runChild and learn the result only from the exit code, so the parent opens a store after
 * its last fork or not at all. Some tests list a whole level or create a store from nothing, so
 * they need an empty database folder at their start.
 */
#include "platform/registry/registry_store.h"

#include "tests/support/temp_env.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace registry;

namespace {

// Opens the current user's store for tests that stay in one process. It uses EXPECT because the
// ASSERT macros work only in functions returning void; after a failure the caller still gets the
// null pointer.
std::shared_ptr<RegistryStore> userStore()
{
    auto store = RegistryStore::Open(HKEY_CURRENT_USER);
    EXPECT_NE(store, nullptr);
    return store;
}

// Runs body in a child process made by fork() and answers its pid. The parent must not have
// opened a store before (a connection must never cross a fork).
pid_t runChild(const std::function<int()>& body)
{
    // The child leaves through _exit, so it does not run the exit handlers and static destructors
    // it shares with the test program. A failed check inside body would not reach the parent, so
    // bodies answer a number, with 0 for success.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return pid;
}

// Waits for the child to end. A child ended by a signal gives -1, so a crash is not taken for
// success.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RegistryStore, ValuesKeepTheirTypeAndData)
{
    auto store = userStore();
    const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Types"));
    ASSERT_TRUE(key);
    // The position gives the value its name, and v3, v4 and v5 are read again by name below, so a
    // new case belongs at the end. The list holds the awkward contents: an empty string, an empty
    // entry between two others, a number with its top bit set, and bytes that begin with zero,
    // which need the explicit length 4.
    const QList<RegValue> cases = {
        RegValue::fromString(QStringLiteral("Grüße <&>")),
        RegValue::fromString(QStringLiteral("%HOME%/x"), REG_EXPAND_SZ),
        RegValue::fromString(QString()),
        RegValue::fromMultiString({QStringLiteral("one"), QString(), QStringLiteral("three")}),
        RegValue::fromDword(0xFFFFFFFEu),
        RegValue::fromQword(0x1122334455667788ull),
        RegValue::fromBinary(QByteArray("\0\1\2\3", 4)),
        RegValue::fromBinary(QByteArray()),
    };
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QString name = QStringLiteral("v%1").arg(i);
        ASSERT_TRUE(store->SetValue(*key, name, cases[i]));
        const auto read = store->QueryValue(*key, name);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->type, cases[i].type);
        // Compares the raw bytes, so a change in the encoding shows even where the converted value
        // would look the same.
        EXPECT_EQ(read->data, cases[i].data);
    }
    EXPECT_EQ(store->QueryValue(*key, QStringLiteral("v3"))->toMultiString(),
              QStringList({QStringLiteral("one"), QString(), QStringLiteral("three")}));
    EXPECT_EQ(store->QueryValue(*key, QStringLiteral("v4"))->toDword(), 0xFFFFFFFEu);
    EXPECT_EQ(store->QueryValue(*key, QStringLiteral("v5"))->toQword(), 0x1122334455667788ull);
}

TEST(RegistryStore, NamesIgnoreCaseAndKeepTheirSpelling)
{
    auto store = userStore();
    const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Kestrune"));
    ASSERT_TRUE(key);
    // Ids are compared, not just presence: another spelling must lead to the same key, and
    // creating an existing key answers that key.
    EXPECT_EQ(store->FindKey(RegistryStore::kRootKey, QStringLiteral("SOFTWARE\\kestrune")), key);
    EXPECT_EQ(store->CreateKey(RegistryStore::kRootKey, QStringLiteral("software\\KESTRUNE")), key);
    // The spelling of the first creation stays; the later software\KESTRUNE did not rename it.
    const auto software = store->FindKey(RegistryStore::kRootKey, QStringLiteral("Software"));
    EXPECT_EQ(store->SubKeyNames(*software), QStringList {QStringLiteral("Kestrune")});

    ASSERT_TRUE(
        store->SetValue(*key, QStringLiteral("LastFolder"), RegValue::fromString(QStringLiteral("a"))));
    // Replaces the data of LastFolder and adds no second value; the name keeps its first spelling.
    ASSERT_TRUE(
        store->SetValue(*key, QStringLiteral("LASTFOLDER"), RegValue::fromString(QStringLiteral("b"))));
    EXPECT_EQ(store->ValueNames(*key), QStringList {QStringLiteral("LastFolder")});
    EXPECT_EQ(store->QueryValue(*key, QStringLiteral("lastfolder"))->toString(), QStringLiteral("b"));
}

TEST(RegistryStore, DefaultValueAndEnumeration)
{
    auto store = userStore();
    const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("A\\\\B\\"));
    ASSERT_TRUE(key);
    EXPECT_EQ(store->FindKey(RegistryStore::kRootKey, QStringLiteral("A\\B")), key);
    // The empty name is the key's default value, an ordinary entry that is listed with the others.
    ASSERT_TRUE(store->SetValue(*key, QString(), RegValue::fromString(QStringLiteral("default"))));
    ASSERT_TRUE(store->SetValue(*key, QStringLiteral("b"), RegValue::fromDword(2)));
    ASSERT_TRUE(store->SetValue(*key, QStringLiteral("A"), RegValue::fromDword(1)));
    // Names come sorted with the empty one first, not in the order of writing: b was stored before
    // A.
    EXPECT_EQ(store->ValueNames(*key), QStringList({QString(), QStringLiteral("A"), QStringLiteral("b")}));
    EXPECT_EQ(store->QueryValue(*key, QString())->toString(), QStringLiteral("default"));
    // Only direct children are listed, so B does not appear.
    EXPECT_EQ(store->SubKeyNames(RegistryStore::kRootKey), QStringList {QStringLiteral("A")});
    EXPECT_FALSE(store->QueryValue(*key, QStringLiteral("missing")));
    EXPECT_FALSE(store->FindKey(RegistryStore::kRootKey, QStringLiteral("A\\C")));
}

TEST(RegistryStore, DeletionRemovesKeysBelowAndRefusesTheRoot)
{
    auto store = userStore();
    // Creates Top and Mid on the way, which is why Top can be looked up next.
    const auto deep = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Top\\Mid\\Deep"));
    const auto top = store->FindKey(RegistryStore::kRootKey, QStringLiteral("Top"));
    ASSERT_TRUE(deep);
    ASSERT_TRUE(store->SetValue(*deep, QStringLiteral("x"), RegValue::fromDword(1)));
    ASSERT_TRUE(store->SetValue(*top, QStringLiteral("y"), RegValue::fromDword(1)));

    EXPECT_TRUE(store->DeleteValue(*top, QStringLiteral("Y")));
    // The first deletion already took the value under its other spelling, and deleting what is not
    // there answers false.
    EXPECT_FALSE(store->DeleteValue(*top, QStringLiteral("y")));
    EXPECT_TRUE(store->DeleteKey(RegistryStore::kRootKey, QStringLiteral("top\\mid")));
    // Only Mid was named; Deep and its value x must go with it, while Top above stays.
    EXPECT_FALSE(store->KeyExists(*deep));
    EXPECT_FALSE(store->QueryValue(*deep, QStringLiteral("x")));
    EXPECT_TRUE(store->KeyExists(*top));
    EXPECT_FALSE(store->DeleteKey(RegistryStore::kRootKey, QStringLiteral("Top\\Mid")));
    // An empty path names the starting key itself, here the root, which must stay.
    EXPECT_FALSE(store->DeleteKey(RegistryStore::kRootKey, QString()));
    // A key deleted under a holder's feet takes no more values.
    EXPECT_FALSE(store->SetValue(*deep, QStringLiteral("x"), RegValue::fromDword(1)));
    // Nor may it get new children, as these would hang below a key that no path reaches.
    EXPECT_FALSE(store->CreateKey(*deep, QStringLiteral("again")));
}

TEST(RegistryStore, EachRootHasItsOwnPrivateDatabase)
{
    const QString user = RegistryStore::DatabasePath(HKEY_CURRENT_USER);
    const QString machine = RegistryStore::DatabasePath(HKEY_LOCAL_MACHINE);
    const QString classes = RegistryStore::DatabasePath(HKEY_CLASSES_ROOT);
    EXPECT_TRUE(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrune/")));
    EXPECT_TRUE(machine.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kestrune/")));
    EXPECT_TRUE(classes.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kestrune/")));
    // Both lie in the data location, so only different names keep the two roots apart.
    EXPECT_NE(machine, classes);

    auto hkcu = RegistryStore::Open(HKEY_CURRENT_USER);
    auto hklm = RegistryStore::Open(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(hkcu && hklm);
    const auto key = hkcu->CreateKey(RegistryStore::kRootKey, QStringLiteral("OnlyUser"));
    ASSERT_TRUE(hkcu->SetValue(*key, QStringLiteral("v"), RegValue::fromDword(1)));
    // A key made in one root must not show up in another.
    EXPECT_FALSE(hklm->FindKey(RegistryStore::kRootKey, QStringLiteral("OnlyUser")));

    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(user).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Fresh writes are in SQLite's write-ahead file first, so it needs the same private mode.
    // SQLite removes that file when the last connection closes, so this check must run while hkcu
    // is still held.
    ASSERT_EQ(::stat(QFile::encodeName(user + QStringLiteral("-wal")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A damaged database file (garbage, random bytes, a store cut short by a failing disk) is moved
// aside whole under a name with the date, and a new store takes its place that keeps what is
// saved; standard error and the reporter say so once; the other roots' stores stay as they are.
TEST(RegistryStore, DamagedDatabaseIsMovedAsideAndReplaced)
{
    // The parent does not open a RegistryStore in this test, because it forks again for each case;
    // it handles the file with sqlite3 and QFile only.
    const QString path = RegistryStore::DatabasePath(HKEY_CURRENT_USER);
    const QByteArray native = QFile::encodeName(path);
    // A real store with enough values to fill many pages.
    ASSERT_EQ(exitCodeOf(runChild([] {
                  auto store = RegistryStore::Open(HKEY_CURRENT_USER);
                  const auto key = store
                      ? store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Many"))
                      : std::nullopt;
                  // 200 values of 1000 bytes are 200000 bytes of data, well above the 100 * 1024
                  // that the size check below asks for.
                  for (int i = 0; key && i < 200; ++i)
                      if (!store->SetValue(*key, QStringLiteral("v%1").arg(i),
                                           RegValue::fromBinary(QByteArray(1000, 'x'))))
                          return 1;
                  return key ? 0 : 1;
              })),
              0);
    // Gives a second root a key that each case looks for afterwards, to show that only the damaged
    // store was replaced.
    ASSERT_EQ(exitCodeOf(runChild([] {
                  auto store = RegistryStore::Open(HKEY_LOCAL_MACHINE);
                  return store && store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Kept"))
                      ? 0
                      : 1;
              })),
              0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(native.constData(), &db), SQLITE_OK);
    // Moves what is still in the write-ahead file into the database and empties the former; only
    // then does reading the one file give the whole store.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    whole.close();
    ASSERT_GT(good.size(), 100 * 1024);

    QByteArray noise(16384, '\0');
    // Looks random but is the same in each run. The product wraps at 32 bits and the low eight
    // bits of the shifted result are kept: for i = 1, 2654435761 >> 13 is 324027, which leaves
    // 187.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    // Overwrites the 16 bytes in which SQLite keeps its format mark with a text of the same
    // length, so the size and the rest stay as they were.
    QByteArray badHeader = good;
    badHeader.replace(0, 16, "not a database!!");
    // The name the store is expected to choose: the database path, ".damaged-" and today's date in
    // ISO form.
    const QString aside = path + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    const QString machine = RegistryStore::DatabasePath(HKEY_LOCAL_MACHINE);

    // The first three have no valid header. The other four are cut from the real store and begin
    // with a genuine one, so looking at the header alone would not find the damage.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage", QByteArray(8192, '\x5a')},
        {"random bytes", noise},
        {"garbage header", badHeader},
        {"header only", good.left(100)},
        {"first page", good.left(4096)},
        {"cut in half", good.left(good.size() / 2)},
        {"tail lost", good.left(good.size() - 4096)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left these beside the store that replaced the damaged one.
        // SQLite could apply an old write-ahead file to the bytes written below, and the case
        // would no longer test those bytes.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        file.close();
        // Each attempt in a process of its own: a store is opened once per process.
        const int code = exitCodeOf(runChild([] {
            // Static, because the message handler must be a plain function pointer: its lambda can
            // capture nothing and reaches only static data.
            static QStringList warnings;
            qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
            QStringList reported;
            // Set before Open, since the damage is found and reported while the store is being
            // opened.
            RegistryStore::SetDamageReporter([&](const QString& note) { reported << note; });
            auto store = RegistryStore::Open(HKEY_CURRENT_USER);
            // Each return below has its own number, so the exit code in the parent's failure
            // message tells which promise was broken.
            if (!store)
                return 1;
            const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Other"));
            if (!key || !store->SetValue(*key, QStringLiteral("new"), RegValue::fromDword(7))
                || store->QueryValue(*key, QStringLiteral("new"))->toDword() != 7)
                return 2;  // nothing saved would be kept
            if (store->FindKey(RegistryStore::kRootKey, QStringLiteral("Software\\Many")))
                return 3;  // the damaged contents are still in use
            const auto machineStore = RegistryStore::Open(HKEY_LOCAL_MACHINE);
            if (!machineStore
                || !machineStore->FindKey(RegistryStore::kRootKey, QStringLiteral("Software\\Kept")))
                return 4;  // another root lost its values
            // Other warnings are allowed; just one may speak of damage, and the one note to the
            // reporter must name the database path.
            if (reported.size() != 1 || warnings.filter(QStringLiteral("damaged")).size() != 1
                || !reported[0].contains(RegistryStore::DatabasePath(HKEY_CURRENT_USER)))
                return 5;  // not said exactly once
            return 0;
        }));
        EXPECT_EQ(code, 0);
        QFile movedAside(aside);
        ASSERT_TRUE(movedAside.open(QIODevice::ReadOnly));
        // The file must be moved as it was, byte for byte, so that its contents can still be
        // examined.
        EXPECT_EQ(movedAside.readAll(), c.bytes);
        movedAside.close();
        // Frees the name for the next case, which expects its own bytes under it.
        EXPECT_TRUE(QFile::remove(aside));
        EXPECT_FALSE(QFileInfo::exists(machine + QStringLiteral(".damaged-")
                                       + QDate::currentDate().toString(Qt::ISODate)));
    }
}

// A process killed in the middle of a write loop leaves a store that opens, with every value
// either its old or one of its new contents, never a mixture.
TEST(RegistryStore, SurvivesAWriterKilledMidLoop)
{
    constexpr int kValues = 16;
    constexpr int kSize = 48 * 1024;  // several pages per value, so a torn write would show
    // Fills each value with a single repeated letter, which makes a mixture of two writes visible.
    // One pass writes 16 values of 48 KiB, 768 KiB together, and stops at the first failure.
    auto writeAll = [](RegistryStore& store, RegistryStore::KeyId key, char letter) {
        for (int i = 0; i < kValues; ++i)
            if (!store.SetValue(key, QStringLiteral("v%1").arg(i),
                                RegValue::fromBinary(QByteArray(kSize, letter))))
                return false;
        return true;
    };

    // Gives all 16 values their old content 'o' first, so that after the kill none may be missing.
    ASSERT_EQ(exitCodeOf(runChild([&] {
                  auto store = RegistryStore::Open(HKEY_CURRENT_USER);
                  const auto key = store ? store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Crash"))
                                         : std::nullopt;
                  return key && writeAll(*store, *key, 'o') ? 0 : 1;
              })),
              0);

    // Made before the fork so that the writer inherits both ends.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = runChild([&] {
        auto store = RegistryStore::Open(HKEY_CURRENT_USER);
        const auto key = store->FindKey(RegistryStore::kRootKey, QStringLiteral("Crash"));
        for (int round = 0;; ++round) {
            // The letter changes with the round and starts over after 26: round 0 writes 'a',
            // round 25 'z' and round 26 'a' again.
            if (!writeAll(*store, *key, char('a' + round % 26)))
                return 1;
            // Reports once, after the fourth full round, and goes on writing, so that the kill
            // comes while the loop is running. The result of the write is ignored deliberately.
            if (round == 3)
                (void)!::write(ready[1], "r", 1);
        }
    });
    // Only the writer holds the pipe's write end now, so a writer that fails before it is
    // ready ends the wait (and the test) instead of leaving it blocked.
    ::close(ready[1]);
    char signal = 0;
    // Blocks until the writer's byte arrives and gives 1; it gives 0 if the writer ended without
    // sending it.
    const auto got = ::read(ready[0], &signal, 1);
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer failed before its fourth round";
    // Confirms that the writer was still running when the signal came and had not left its loop by
    // itself.
    EXPECT_TRUE(WIFSIGNALED(status));

    // The parent's first open, possible now because no further fork follows.
    auto store = RegistryStore::Open(HKEY_CURRENT_USER);
    ASSERT_NE(store, nullptr);
    const auto key = store->FindKey(RegistryStore::kRootKey, QStringLiteral("Crash"));
    ASSERT_TRUE(key);
    ASSERT_EQ(store->ValueNames(*key).size(), kValues);
    for (int i = 0; i < kValues; ++i) {
        const auto value = store->QueryValue(*key, QStringLiteral("v%1").arg(i));
        ASSERT_TRUE(value);
        ASSERT_EQ(value->data.size(), kSize);
        // The first byte decides which letter the value should consist of. Values are judged one
        // by one, since the kill can leave v0 to v5 with a newer letter than v6 to v15.
        const char letter = value->data.at(0);
        EXPECT_TRUE(letter == 'o' || (letter >= 'a' && letter <= 'z'));
        EXPECT_EQ(value->data.count(letter), kSize) << "value " << i << " is torn";
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(RegistryStore::DatabasePath(HKEY_CURRENT_USER)).constData(), &db),
        SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    // SQLite's own check of the file's structure, made over a separate connection; a sound
    // database answers with the single row "ok".
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // Must come before the close, as sqlite3_close refuses a connection that still has an
    // unfinished statement.
    sqlite3_finalize(check);
    sqlite3_close(db);
}

// Reads are answered from the database as it is now, again and again: a read that stopped at its
// first row must leave nothing open that would keep the next read on an older state of the
// database, or answer it from where the first left off. The other writer here is a connection
// of its own, as another process is.
TEST(RegistryStore, ReadsAgainSeeWhatAnotherConnectionWroteMeanwhile)
{
    auto store = userStore();
    const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Software\\Seen"));
    ASSERT_TRUE(key);
    ASSERT_TRUE(store->SetValue(*key, QStringLiteral("Colour"), RegValue::fromString(QStringLiteral("red"))));

    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(RegistryStore::DatabasePath(HKEY_CURRENT_USER)).constData(), &other),
        SQLITE_OK);
    // Waits up to five seconds for a lock held by the store's connection, where SQLite would
    // otherwise report busy at once.
    sqlite3_busy_timeout(other, 5000);
    // Runs one statement with the key's id bound to ?1. A failed ASSERT leaves only this lambda,
    // not the test.
    const auto writeOther = [&](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(other, sql, -1, &stmt, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_int64(stmt, 1, *key);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(other);
        sqlite3_finalize(stmt);
    };
    // The statements find the value by the lower-case name in the fold column, and the cast keeps
    // the data a blob. A null expected text stands for a value that should be gone.
    const QList<std::pair<const char*, QString>> rounds = {
        {"UPDATE vals SET data = CAST('green' AS BLOB) WHERE key = ?1 AND fold = 'colour'",
         QStringLiteral("green")},
        {"UPDATE vals SET data = CAST('blue' AS BLOB) WHERE key = ?1 AND fold = 'colour'",
         QStringLiteral("blue")},
        {"DELETE FROM vals WHERE key = ?1 AND fold = 'colour'", QString()},
    };
    for (const auto& [sql, expected] : rounds) {
        ASSERT_TRUE(store->FindKey(RegistryStore::kRootKey, QStringLiteral("Software\\Seen")));
        // This read before the foreign write is the point of the round: if it left its statement
        // open, the read after the write could still see the old state.
        const auto before = store->QueryValue(*key, QStringLiteral("Colour"));
        ASSERT_TRUE(before);
        writeOther(sql);
        // Another spelling of the same name, so the repeated read also goes through the lookup
        // that ignores case.
        const auto after = store->QueryValue(*key, QStringLiteral("COLOUR"));
        ASSERT_EQ(after.has_value(), !expected.isNull()) << sql;
        if (after) {
            EXPECT_EQ(after->toString(), expected);
        }
        // The listing must agree with the single read: one name after an update, none after the
        // deletion.
        EXPECT_EQ(store->ValueNames(*key).size(), after ? 1 : 0) << sql;
    }
    sqlite3_close(other);
}

// Two processes that write different values of one key at the same time (and create that key
// at the same time) lose none of them.
TEST(RegistryStore, TwoWritersOfOneKeyLoseNothing)
{
    constexpr int kWrites = 150;
    // Both children wait at this pipe until the parent writes, so that neither finishes its work
    // before the other has started.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    auto writer = [&](QChar prefix) {
        return runChild([&gate, prefix] {
            char go = 0;
            if (::read(gate[0], &go, 1) != 1)
                return 2;
            auto store = RegistryStore::Open(HKEY_CURRENT_USER);
            if (!store)
                return 1;
            for (int i = 0; i < kWrites; ++i) {
                // Inside the loop on purpose: the first calls of both processes race to create
                // Shared and Key, and the later ones must find the key again.
                const auto key = store->CreateKey(RegistryStore::kRootKey, QStringLiteral("Shared\\Key"));
                // The prefix keeps the names apart, a0 to a149 and b0 to b149, so no write may
                // replace another.
                if (!key
                    || !store->SetValue(*key, QStringLiteral("%1%2").arg(prefix).arg(i),
                                        RegValue::fromString(QStringLiteral("%1-%2").arg(prefix).arg(i))))
                    return 1;
            }
            return 0;
        });
    };
    const pid_t a = writer(QLatin1Char('a'));
    const pid_t b = writer(QLatin1Char('b'));
    // Two bytes, one for each child's read.
    ASSERT_EQ(::write(gate[1], "gg", 2), 2);
    EXPECT_EQ(exitCodeOf(a), 0);
    EXPECT_EQ(exitCodeOf(b), 0);
    ::close(gate[0]);
    ::close(gate[1]);

    auto store = userStore();
    const auto key = store->FindKey(RegistryStore::kRootKey, QStringLiteral("Shared\\Key"));
    ASSERT_TRUE(key);
    // 2 * 150 = 300 names; fewer would mean a lost write or a key created twice.
    EXPECT_EQ(store->ValueNames(*key).size(), 2 * kWrites);
    for (QChar prefix : {QLatin1Char('a'), QLatin1Char('b')})
        for (int i = 0; i < kWrites; ++i) {
            const auto value = store->QueryValue(*key, QStringLiteral("%1%2").arg(prefix).arg(i));
            ASSERT_TRUE(value);
            // The text repeats the name, "a-0" for a0, so data stored under the wrong name is
            // found too.
            EXPECT_EQ(value->toString(), QStringLiteral("%1-%2").arg(prefix).arg(i));
        }
}

// The database must be a regular file of this user. Anything else in its place (a link to
// another file, a link to nothing, a file of another user) is refused: the file it names is
// neither made private, nor created, nor written.
TEST(RegistryStore, RefusesADatabaseThatIsNoRegularFileOfTheUser)
{
    const QString base = zv::test::TempEnv::root() + QStringLiteral("/foreign");
    const QString other = base + QStringLiteral("/other.db");
    const QByteArray otherNative = QFile::encodeName(other);
    // The number of the kind also names the case's configuration folder, so no case meets the
    // database file of another.
    enum Kind { LinkToFile, DanglingLink, FileOfAnotherUser };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"link to a file", LinkToFile},
        {"dangling link", DanglingLink},
        {"file of another user", FileOfAnotherUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is passed over without a failure when the test does not run as root.
        if (c.kind == FileOfAnotherUser && ::geteuid() != 0)
            continue;  // only root can give a file away
        const QString config = base + QStringLiteral("/%1").arg(int(c.kind));
        // Must be the path the store derives from XDG_CONFIG_HOME; otherwise Open would not meet
        // the prepared file and would create a database elsewhere.
        const QString db = config + QStringLiteral("/Kestrune/HKEY_CURRENT_USER.db");
        const QByteArray dbNative = QFile::encodeName(db);
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Kestrune")));
        // The first case leaves this file behind, and the link of the second would then not
        // dangle.
        QFile::remove(other);
        if (c.kind != DanglingLink) {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("someone else's");
            file.close();
            // Wider than the 0600 the store gives its own files, so tightening the mode would
            // show.
            ASSERT_EQ(::chmod(otherNative.constData(), 0644), 0);
        }
        switch (c.kind) {
        case LinkToFile:
        case DanglingLink:
            ASSERT_EQ(::symlink(otherNative.constData(), dbNative.constData()), 0);
            break;
        case FileOfAnotherUser:
            // Moves the file into the database's place, so it is a regular file there and only its
            // owner is wrong.
            ASSERT_TRUE(QFile::rename(other, db));
            ASSERT_EQ(::chown(dbNative.constData(), 12345, 12345), 0);
            break;
        }
        const QByteArray configNative = QFile::encodeName(config);
        // The child changes only its own environment and starts without an open store, so it
        // really looks at this case's folder.
        const int code = exitCodeOf(runChild([&] {
            ::setenv("XDG_CONFIG_HOME", configNative.constData(), 1);
            return RegistryStore::Open(HKEY_CURRENT_USER) == nullptr ? 0 : 1;
        }));
        EXPECT_EQ(code, 0);
        struct stat info {};
        // Opening through the link could have created the file it names; stat must still fail.
        if (c.kind == DanglingLink) {
            EXPECT_NE(::stat(otherNative.constData(), &info), 0);  // not created
        } else {
            // The rename took the file to the database path; in the link case it is still at its
            // first place.
            const QByteArray kept = c.kind == FileOfAnotherUser ? dbNative : otherNative;
            ASSERT_EQ(::stat(kept.constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0644u);
            QFile file(QFile::decodeName(kept));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArray("someone else's"));
        }
    }
}
