// The messenger's now-playing text, and its delivery to a messenger window that zv-winpeer
// plays in another process.
#include "theater/window/exports/msn_now_playing.h"

#include "tests/platform/win/winpeer_process.h"

#include <gtest/gtest.h>

namespace {

TEST(MsnNowPlaying, FieldsAreCutToFortyCharacters)
{
    const QString title = QString(40, QLatin1Char('t')) + QString(20, QLatin1Char('x'));
    EXPECT_EQ(MsnNowPlayingText(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), title),
              QStringLiteral("\\0Music\\01\\0{0} - {1}\\0") + QString(40, QLatin1Char('t'))
                  + QStringLiteral("\\0Nova Lanterns\\0Harbour Songs\\0WMContentID"));
    const QString longest = MsnNowPlayingText(QString(99, QLatin1Char('a')), QString(99, QLatin1Char('b')),
                                              QString(99, QLatin1Char('c')));
    // Always within the messenger's buffer of 255 characters with the terminating zero.
    EXPECT_EQ(longest.size(), 23 + 3 * 40 + 3 * 2 + 11);
    EXPECT_LT(longest.size(), 255);
}

TEST(MsnNowPlaying, EveryMessengerWindowGetsTheText)
{
    EXPECT_FALSE(IsMsnMessengerRunning());
    EXPECT_EQ(SendMsnNowPlaying(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), 0);
    zv::test::Peer messenger;
    ASSERT_TRUE(messenger.start(QStringLiteral("MsnMsgrUIManager"), QString()));
    EXPECT_TRUE(IsMsnMessengerRunning());
    // A title with a line break travels as it is: the messenger shows one line.
    const QString title = QStringLiteral("Paper\r\nMoon");
    const qsizetype characters
        = MsnNowPlayingText(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), title).size();
    EXPECT_EQ(SendMsnNowPlaying(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), title), 1);
    // Its bytes: UTF-16 with the terminating zero, starting with the backslash.
    EXPECT_TRUE(messenger.waitForOutput("copydata " + QByteArray::number(2 * characters + 2) + " 92"))
        << messenger.output.toStdString();
}

}  // namespace
