// The hook module as the theater uses it: copied into the program folder, bound through the
// runtime-library binding, installed for a window of this process, and driven over a private
// session bus with dbus-send, as a desktop drives a media player when a media key is pressed.

#include "foundation/process/command_record.h"
#include "foundation/process/hook_seek.h"
#include "foundation/process/runtime_libraries.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/hook_bus.h"

#include <QDBusConnection>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const QString kName = QString::fromLatin1(zv::test::HookOnBus::kName);

class HookLibraryOnBus : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
        clientAdd = win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd"));
        seekMessage = win::RegisterWindowMessage(QString::fromLatin1(kHookSeekMessage));
        settledMessage = win::RegisterWindowMessage(QStringLiteral("HookTestSettled"));
        window = win::CreateWindow(QStringLiteral("THookTestWindow"), QString(),
                                   [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                       if (msg == win::WM_APPCOMMAND)
                                           commands.push_back(int((lParam >> 16) & 0xFFF));
                                       else if (msg == seekMessage)
                                           seeks.push_back({int(wParam), lParam});
                                       else if (msg == clientAdd)
                                           client = wParam;
                                       else if (msg == settledMessage)
                                           ++settled;
                                       return win::LRESULT(0);
                                   });
    }

    void TearDown() override
    {
        if (window)
            win::DestroyWindow(window);
    }

    QString call(const QString& method) { return hook.Call(method); }
    QString property(const QString& name) { return hook.Property(name); }
    bool nameOwned() { return hook.NameOwned(); }

    // Once a property read after a call has been answered, whatever the call posted has been
    // queued here: a message posted now comes after it, so when that one has arrived, the
    // call's messages have been handled.
    void settle()
    {
        const int before = settled;
        ASSERT_TRUE(win::PostMessage(window, settledMessage, 0, 0));
        ASSERT_TRUE(zv::test::pumpUntil([&] { return settled > before; }));
    }

    // A command's call, then a property read after it, and what it posted handled.
    void callAndSettle(const QString& method)
    {
        ASSERT_FALSE(call(method).isNull());
        ASSERT_FALSE(property(QStringLiteral("CanPlay")).isEmpty());
        settle();
    }

    // A snapshot as the theater sends it to its clients; the module's answer.
    win::LRESULT send(const TCommandRecord& record)
    {
        win::COPYDATASTRUCT data;
        data.cbData = TCommandRecord::kSize;
        data.lpData = const_cast<char*>(record.data());
        return win::SendMessage(client, win::WM_COPYDATA, window, win::LPARAM(&data));
    }

    zv::test::HookOnBus hook;
    win::UINT clientAdd = 0;
    win::HWND window = 0;
    win::UINT seekMessage = 0;
    win::UINT settledMessage = 0;
    int settled = 0;
    win::HWND client = 0;
    std::vector<int> commands;
    std::vector<std::pair<int, win::LPARAM>> seeks;  // kind, milliseconds
};

TEST_F(HookLibraryOnBus, TheNameAppearsWithTheHookAndGoesWithIt)
{
    EXPECT_FALSE(nameOwned());
    ASSERT_TRUE(StartGlobalHook(window));
    EXPECT_TRUE(nameOwned());
    EXPECT_TRUE(StartGlobalHook(window)) << "installed again: still the holder";
    StopGlobalHook();
    EXPECT_FALSE(nameOwned());
    ASSERT_TRUE(StartGlobalHook(window)) << "the name can be taken again";
    EXPECT_TRUE(nameOwned());
}

// Each player call posts its application command to the window while its switch is on; the
// Can* flags follow the switches, and a call whose switch is off posts nothing.
TEST_F(HookLibraryOnBus, PlayerCallsBecomeTheWindowsApplicationCommands)
{
    ASSERT_TRUE(StartGlobalHook(window));
    struct Case {
        const char* method;
        int command;
        const char* flag;  // the Can* property the switch decides, or null
    };
    // CanPause asks for a song that plays too (StatusAndCanFlagsFollowTheSnapshot).
    const Case cases[]
        = {{"Play", 46, "CanPlay"}, {"Pause", 47, nullptr},    {"PlayPause", 14, nullptr},
           {"Stop", 13, nullptr},   {"Next", 11, "CanGoNext"}, {"Previous", 12, "CanGoPrevious"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const QString method = QString::fromLatin1(c.method);
        commands.clear();
        callAndSettle(method);
        EXPECT_TRUE(commands.empty()) << "every switch starts off";
        if (c.flag) {
            EXPECT_TRUE(property(QString::fromLatin1(c.flag)).contains(QStringLiteral("boolean false")));
        }

        SetHookHandler(c.command, true);
        if (c.flag) {
            EXPECT_TRUE(property(QString::fromLatin1(c.flag)).contains(QStringLiteral("boolean true")));
        }
        callAndSettle(method);
        EXPECT_EQ(commands, std::vector<int> {c.command});

        SetHookHandler(c.command, false);
        commands.clear();
        callAndSettle(method);
        EXPECT_TRUE(commands.empty());
    }
}

// The module joins the window's snapshot as a client; what the desktop reads follows what the
// snapshots say.
TEST_F(HookLibraryOnBus, StatusAndMetadataFollowTheSnapshot)
{
    ASSERT_TRUE(StartGlobalHook(window));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return client != 0; })) << "the module joins as a client";
    EXPECT_TRUE(property(QStringLiteral("PlaybackStatus")).contains(QStringLiteral("\"Stopped\"")));
    EXPECT_TRUE(property(QStringLiteral("Metadata")).contains(QStringLiteral("NoTrack")));

    TCommandRecord record;
    record.SetByte(TCommandRecord::kPlaying, 1);
    record.SetText(TCommandRecord::kSongTitle, QStringLiteral("Blue in Green"));
    record.SetText(TCommandRecord::kSongArtist, QStringLiteral("Miles Davis"));
    record.SetText(TCommandRecord::kAlbumName, QStringLiteral("Kind of Blue"));
    record.SetInt32(TCommandRecord::kSongLength, 337);
    EXPECT_EQ(send(record), 0);
    EXPECT_TRUE(property(QStringLiteral("PlaybackStatus")).contains(QStringLiteral("\"Playing\"")));
    const QString metadata = property(QStringLiteral("Metadata"));
    for (const char* part : {"\"Blue in Green\"", "\"Miles Davis\"", "\"Kind of Blue\"", "int64 337000000"})
        EXPECT_TRUE(metadata.contains(QString::fromLatin1(part))) << part << "\n" << metadata.toStdString();

    record.SetByte(TCommandRecord::kPlaying, 0);
    EXPECT_EQ(send(record), 0);
    EXPECT_TRUE(property(QStringLiteral("PlaybackStatus")).contains(QStringLiteral("\"Paused\"")));

    // A record of the wrong size is refused whole: the last snapshot stays.
    win::COPYDATASTRUCT shortData;
    shortData.cbData = 100;
    shortData.lpData = record.data();
    EXPECT_EQ(win::SendMessage(client, win::WM_COPYDATA, window, win::LPARAM(&shortData)), 1);
    EXPECT_TRUE(property(QStringLiteral("Metadata")).contains(QStringLiteral("\"Blue in Green\"")));
}

// The state each snapshot gives, and what the desktop then reads: the status, CanPause (the
// pause switch on) and CanSeek.
TEST_F(HookLibraryOnBus, StatusAndCanFlagsFollowTheSnapshot)
{
    ASSERT_TRUE(StartGlobalHook(window));
    SetHookHandler(47, true);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return client != 0; }));
    struct Case {
        const char* name;
        bool playing;
        const char* title;
        int length;
        const char* status;
        bool canPause, canSeek;
    };
    const Case cases[] = {
        {"a song plays", true, "So What", 545, "Playing", true, true},
        {"the song paused", false, "So What", 545, "Paused", false, true},
        {"no song", false, "", 0, "Stopped", false, false},
        {"a stream without a length plays", true, "Radio", 0, "Playing", true, false},
    };
    const auto boolean = [](bool b) { return QString::fromLatin1(b ? "boolean true" : "boolean false"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCommandRecord record;
        record.SetByte(TCommandRecord::kPlaying, c.playing ? 1 : 0);
        record.SetText(TCommandRecord::kSongTitle, QString::fromLatin1(c.title));
        record.SetInt32(TCommandRecord::kSongLength, c.length);
        ASSERT_EQ(send(record), 0);
        EXPECT_TRUE(property(QStringLiteral("PlaybackStatus"))
                        .contains(QLatin1Char('"') + QString::fromLatin1(c.status) + QLatin1Char('"')));
        EXPECT_TRUE(property(QStringLiteral("CanPause")).contains(boolean(c.canPause)));
        EXPECT_TRUE(property(QStringLiteral("CanSeek")).contains(boolean(c.canSeek)));
    }
    TCommandRecord playing;
    playing.SetByte(TCommandRecord::kPlaying, 1);
    playing.SetText(TCommandRecord::kSongTitle, QStringLiteral("So What"));
    ASSERT_EQ(send(playing), 0);
    SetHookHandler(47, false);
    EXPECT_TRUE(property(QStringLiteral("CanPause")).contains(boolean(false))) << "its switch off";
}

// The song's file, its cover and its track number reach the metadata as the protocol names them.
TEST_F(HookLibraryOnBus, MetadataNamesTheSongsFileCoverAndTrackNumber)
{
    ASSERT_TRUE(StartGlobalHook(window));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return client != 0; }));
    TCommandRecord record;
    record.SetByte(TCommandRecord::kPlaying, 1);
    record.SetText(TCommandRecord::kSongTitle, QStringLiteral("Freddie Freeloader"));
    record.SetInt32(TCommandRecord::kSongLength, 586);
    record.SetInt32(TCommandRecord::kTrackNumber, 2);
    record.SetText(TCommandRecord::kSongFile, QStringLiteral("/music/Kind of Blue/02 Freddie.flac"));
    record.SetText(TCommandRecord::kCoverFile, QStringLiteral("/music/Kind of Blue/folder.jpg"));
    ASSERT_EQ(send(record), 0);
    const QString metadata = property(QStringLiteral("Metadata"));
    // Each entry as dbus-send prints it: its key, then its value's type and value.
    const auto entry = [&](const char* key, const char* value) {
        return QRegularExpression(
            QStringLiteral("\"%1\"\\s+variant\\s+%2")
                .arg(QString::fromLatin1(key), QRegularExpression::escape(QString::fromLatin1(value))));
    };
    EXPECT_TRUE(metadata.contains(entry("xesam:trackNumber", "int32 2"))) << metadata.toStdString();
    EXPECT_TRUE(
        metadata.contains(entry("xesam:url", "string \"file:///music/Kind%20of%20Blue/02%20Freddie.flac\"")));
    EXPECT_TRUE(
        metadata.contains(entry("mpris:artUrl", "string \"file:///music/Kind%20of%20Blue/folder.jpg\"")));

    // Without a cover there is no art address, and a track number 0 is none.
    record.SetText(TCommandRecord::kCoverFile, QString());
    record.SetInt32(TCommandRecord::kTrackNumber, 0);
    ASSERT_EQ(send(record), 0);
    const QString bare = property(QStringLiteral("Metadata"));
    EXPECT_FALSE(bare.contains(QStringLiteral("mpris:artUrl"))) << bare.toStdString();
    EXPECT_FALSE(bare.contains(QStringLiteral("xesam:trackNumber"))) << bare.toStdString();
    EXPECT_TRUE(bare.contains(QStringLiteral("xesam:url")));
}

// Seek and SetPosition post the theater's seek message while a song with a length is in play;
// SetPosition only for the song's own track id and a position inside it.
TEST_F(HookLibraryOnBus, SeeksArePostedToTheWindow)
{
    ASSERT_TRUE(StartGlobalHook(window));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return client != 0; }));
    const auto seek = [&](const QStringList& arguments) {
        seeks.clear();
        ASSERT_FALSE(hook.Bus().Send(arguments).isNull());
        ASSERT_FALSE(property(QStringLiteral("CanSeek")).isEmpty());
        settle();
    };
    const QString dest = QStringLiteral("--dest=") + kName;
    const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player.");
    const QStringList by {dest, path, player + QStringLiteral("Seek"), QStringLiteral("int64:-5000000")};

    seek(by);
    EXPECT_TRUE(seeks.empty()) << "nothing in play";

    TCommandRecord record;
    record.SetByte(TCommandRecord::kPlaying, 1);
    record.SetText(TCommandRecord::kSongTitle, QStringLiteral("Blue in Green"));
    record.SetInt32(TCommandRecord::kSongLength, 337);
    ASSERT_EQ(send(record), 0);
    seek(by);
    EXPECT_EQ(seeks, (std::vector<std::pair<int, win::LPARAM>> {{kHookSeekBy, -5000}}));

    const QString metadata = property(QStringLiteral("Metadata"));
    const qsizetype at = metadata.indexOf(QStringLiteral("/org/zorvane/song/"));
    ASSERT_GE(at, 0) << metadata.toStdString();
    const QString trackId = metadata.mid(at, metadata.indexOf(QLatin1Char('"'), at) - at);
    const auto to = [&](const QString& id, const char* position) {
        return QStringList {dest, path, player + QStringLiteral("SetPosition"),
                            QStringLiteral("objpath:") + id, QString::fromLatin1(position)};
    };
    seek(to(trackId, "int64:120500000"));
    EXPECT_EQ(seeks, (std::vector<std::pair<int, win::LPARAM>> {{kHookSeekTo, 120500}}));
    seek(to(QStringLiteral("/org/zorvane/song/s1"), "int64:1000000"));
    EXPECT_TRUE(seeks.empty()) << "another song's id";
    seek(to(trackId, "int64:400000000"));
    EXPECT_TRUE(seeks.empty()) << "past the song's end";
}

TEST_F(HookLibraryOnBus, WhileAnotherProgramHoldsTheNameTheHookIsOff)
{
    const QString holderName = QStringLiteral("holder");
    {
        QDBusConnection holder = QDBusConnection::connectToBus(hook.Bus().Address(), holderName);
        ASSERT_TRUE(holder.registerService(kName));
        EXPECT_FALSE(StartGlobalHook(window));
        SetHookHandler(14, true);
        commands.clear();
        call(QStringLiteral("PlayPause"));
        EXPECT_TRUE(commands.empty()) << "the other holder answers, not the theater";
    }
    QDBusConnection::disconnectFromBus(holderName);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !nameOwned(); }));
    EXPECT_TRUE(StartGlobalHook(window)) << "once the name is free the hook takes it";
    callAndSettle(QStringLiteral("PlayPause"));
    EXPECT_EQ(commands, std::vector<int> {14}) << "the switch set while the hook was off holds";
}

}  // namespace
