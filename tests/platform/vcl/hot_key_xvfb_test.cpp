// Global hotkeys on a real X server: two probes are two X clients, as the theater and another
// program would be. The test starts its own Xvfb; without it the test is skipped.
#include "tests/support/ci_gate.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

namespace {

constexpr int kAnswerMs = 20000;
const QString kCtrlAltP = QStringLiteral("49232");
const QString kCtrlAltQ = QStringLiteral("49233");

TEST(GlobalHotKeysOnX11, AGrabbedKeyReachesTheHandlerAndAHeldOneIsNotRegistered)
{
    zv::test::Xvfb server;
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    zv::test::ToolConversation ours("zv-hotkey-probe", server.display(), {}, kAnswerMs);
    zv::test::ToolConversation other("zv-hotkey-probe", server.display(), {}, kAnswerMs);
    ASSERT_TRUE(ours.waitFor(QStringLiteral("ready")));
    ASSERT_TRUE(other.waitFor(QStringLiteral("ready")));

    EXPECT_EQ(ours.ask(QStringLiteral("add ") + kCtrlAltP, QStringLiteral("added")),
              QStringLiteral("added 49232 yes"));
    std::size_t from = ours.lines().size();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}));
    EXPECT_EQ(ours.waitFor(QStringLiteral("pressed"), from), QStringLiteral("pressed 49232 1"));

    // With Caps Lock on the server's modifier state differs; the grab still holds.
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));
    from = ours.lines().size();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}));
    EXPECT_EQ(ours.waitFor(QStringLiteral("pressed"), from), QStringLiteral("pressed 49232 1"));
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")}));

    // Another program took Ctrl+Alt+Q first: ours is not registered, and the press is theirs.
    EXPECT_EQ(other.ask(QStringLiteral("add ") + kCtrlAltQ, QStringLiteral("added")),
              QStringLiteral("added 49233 yes"));
    EXPECT_EQ(ours.ask(QStringLiteral("add ") + kCtrlAltQ, QStringLiteral("added")),
              QStringLiteral("added 49233 no"));
    // Nor can the other program take what we hold.
    EXPECT_EQ(other.ask(QStringLiteral("add ") + kCtrlAltP, QStringLiteral("added")),
              QStringLiteral("added 49232 no"));

    // Once we let go, the other program can take it and its presses go there.
    EXPECT_TRUE(ours.ask(QStringLiteral("clear"), QStringLiteral("cleared")));
    EXPECT_EQ(other.ask(QStringLiteral("add ") + kCtrlAltP, QStringLiteral("added")),
              QStringLiteral("added 49232 yes"));
    from = other.lines().size();
    const std::size_t oursFrom = ours.lines().size();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}));
    EXPECT_EQ(other.waitFor(QStringLiteral("pressed"), from), QStringLiteral("pressed 49232 2"));
    EXPECT_EQ(ours.finish(), 0);
    for (std::size_t i = oursFrom; i < ours.lines().size(); ++i)
        EXPECT_FALSE(ours.lines()[i].startsWith(QStringLiteral("pressed"))) << ours.lines()[i].toStdString();
}

}  // namespace
