// The hook module as the theater uses it: copied into the program folder, bound through the
// runtime-library binding, installed for a window of this process, and driven over a private
// session bus with dbus-send, as a desktop drives a media player when a media key is pressed.

#include "foundation/process/command_record.h"
#include "foundation/process/runtime_libraries.h"
#include "platform/win/messages.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/hook_bus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kName = QString::fromLatin1(zv::test::HookOnBus::kName);

class HookLibraryOnBus : public testing::Test {
protected:
    void SetUp() override
    {
        ZV_REQUIRE_TOOL(hook.Start(), hook.Why().toStdString());
        clientAdd = win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientAdd"));
        window = win::CreateWindow(QStringLiteral("THookTestWindow"), QString(),
                                   [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                       if (msg == win::WM_APPCOMMAND)
                                           commands.push_back(int((lParam >> 16) & 0xFFF));
                                       else if (msg == clientAdd)
                                           client = wParam;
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

    // A command's call, then a property read after it: once that has been answered, whatever
    // the call posted has been queued here, and a short pump delivers it.
    void callAndSettle(const QString& method)
    {
        ASSERT_FALSE(call(method).isNull());
        ASSERT_FALSE(property(QStringLiteral("CanPlay")).isEmpty());
        zv::test::pumpUntil([] { return false; }, 50);
    }

    zv::test::HookOnBus hook;
    win::UINT clientAdd = 0;
    win::HWND window = 0;
    win::HWND client = 0;
    std::vector<int> commands;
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
    const Case cases[]
        = {{"Play", 46, "CanPlay"}, {"Pause", 47, "CanPause"}, {"PlayPause", 14, nullptr},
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

    const auto send = [&](const TCommandRecord& record) {
        win::COPYDATASTRUCT data;
        data.cbData = TCommandRecord::kSize;
        data.lpData = record.data();
        return win::SendMessage(client, win::WM_COPYDATA, window, win::LPARAM(&data));
    };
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
