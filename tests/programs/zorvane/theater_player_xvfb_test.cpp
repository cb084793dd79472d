// The player's main paths as a user meets them in the built programs on an X server and a
// session bus of their own, over one album of two songs long enough to play for the whole run:
// a click on its cover plays it; Space pauses and resumes; the desktop's player control
// (playerctl, through the hook module the theater binds on the session bus) pauses and plays it
// and reads a position that stands still while paused and goes on from there; and the mini
// player started beside the playing theater draws the playing song's title in its strip. Every
// wait is on what a program shows, bounded, and both programs end with status 0.

#include "foundation/system/settings_store.h"
#include "platform/vcl/graphics.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/build_paths.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/hook_bus.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

// Named: the unity build joins this file with the other program tests.
namespace theater_player_xvfb {

using zv::test::pumpUntil;

constexpr QRgb kCover = qRgb(200, 60, 160);
const char* const kFolder = "Amber Artist - Night Album";
const char* const kSongs[] = {"01 Amber Tide.wav", "02 Quiet Harbour Mile.wav"};
// Eight minutes each, 8 kHz mono: longer than any run, under 8 MB a song.
constexpr zv::test::WavFormat kFormat {8000, 1, 16};
constexpr int kSongSeconds = 480;

// The ink of a picture: the pixels far from the middle brightness of their row (the strip's
// background is a vertical gradient, and a short title covers less than half of a row).
std::vector<std::vector<bool>> inkOf(const QImage& shown)
{
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    std::vector<std::vector<bool>> ink(screen.height(), std::vector<bool>(screen.width()));
    for (int y = 0; y < screen.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < screen.width(); ++x)
            row.push_back(qGray(screen.pixel(x, y)));
        std::vector<int> sorted = row;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const int middle = sorted.empty() ? 0 : sorted[sorted.size() / 2];
        for (int x = 0; x < screen.width(); ++x)
            ink[y][x] = std::abs(row[x] - middle) > 60;
    }
    return ink;
}

// The ink of `text` drawn in `font` with a pixel of margin: its pixels darker than half, which
// leaves out the faint edges that the smoothing adds.
std::vector<std::vector<bool>> inkOfText(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    QImage drawn(metrics.horizontalAdvance(text) + 2, metrics.height() + 2, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(1, 1 + metrics.ascent(), text);
    }
    std::vector<std::vector<bool>> ink(drawn.height(), std::vector<bool>(drawn.width()));
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink[y][x] = qGray(drawn.pixel(x, y)) < 128;
    return ink;
}

// How far `text` drawn in `font` shows in the picture at its best place: the share of the
// text's ink that the picture has there, less the picture's ink where the text has none (1: the
// same strokes; near 0 or below: other text or none).
double textMatch(const QImage& shown, const QFont& font, const QString& text)
{
    const std::vector<std::vector<bool>> screen = inkOf(shown);
    const std::vector<std::vector<bool>> drawn = inkOfText(font, text);
    int inked = 0;
    for (const std::vector<bool>& row : drawn)
        inked += int(std::count(row.begin(), row.end(), true));
    if (inked == 0 || drawn.size() > screen.size() || screen.empty() || drawn[0].size() > screen[0].size())
        return 0;
    double best = 0;
    for (std::size_t top = 0; top + drawn.size() <= screen.size(); ++top)
        for (std::size_t left = 0; left + drawn[0].size() <= screen[0].size(); ++left) {
            int score = 0;
            for (std::size_t y = 0; y < drawn.size(); ++y)
                for (std::size_t x = 0; x < drawn[y].size(); ++x)
                    if (screen[top + y][left + x])
                        score += drawn[y][x] ? 1 : -1;
            best = std::max(best, double(score) / inked);
        }
    return best;
}

class TheaterPlayerOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        root = zv::test::TempEnv::root() + QStringLiteral("/player-music");
        QDir(root).removeRecursively();
        const QString folder = root + QLatin1Char('/') + QString::fromLatin1(kFolder);
        QDir().mkpath(folder);
        for (const char* song : kSongs)
            zv::test::writeAll(folder + QLatin1Char('/') + QString::fromLatin1(song),
                               zv::test::toneWav(kSongSeconds * kFormat.rate, kFormat));
        QImage cover(300, 300, QImage::Format_RGB32);
        cover.fill(kCover);
        ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
        makeKnownLibrary(root);
        // The delivered in-window keys, with Space for play/pause.
        TkxIniFile settings(gRegistryRoot);
        settings.WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"),
                                    QStringLiteral("Zorvane"));
    }
    void TearDown() override
    {
        if (mini.state() != QProcess::NotRunning) {
            mini.kill();
            mini.waitForFinished(5000);
        }
        TheaterOnXvfb::TearDown();
        QDir(root).removeRecursively();
    }

    // The theater started, its cover clicked and the album playing; the playing title.
    QString playTheAlbum()
    {
        const QString id = start();
        EXPECT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
        if (id.isEmpty())
            return {};
        const std::vector<std::optional<QPoint>> cover
            = awaitColors(id, QStringLiteral("player-1-cover"), {kCover});
        EXPECT_TRUE(cover[0].has_value()) << "the album's cover does not show";
        if (!cover[0] || !startClient())
            return {};
        const zv::test::SeenSnapshots seen = playFromCover(*cover[0], 1);
        EXPECT_EQ(seen.titles.size(), 1) << clientOutput.toStdString();
        return seen.titles.value(0);
    }

    // What playerctl, the desktop's player control, says of the theater's player, trimmed;
    // nothing when it fails (no such player yet).
    std::optional<QString> playerctl(const QStringList& arguments) const
    {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("playerctl"), QStringList {QStringLiteral("--player=zorvane")} + arguments);
        if (!tool.waitForFinished(kWaitMs) || tool.exitStatus() != QProcess::NormalExit
            || tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    QString status() const { return playerctl({QStringLiteral("status")}).value_or(QString()); }
    bool awaitStatus(const QString& wanted) const
    {
        return pumpUntil([&] { return status() == wanted; }, kWaitMs);
    }
    // The position in seconds (whole ones: the theater's record has no more); -1 on failure.
    double position() const
    {
        bool ok = false;
        const double seconds = playerctl({QStringLiteral("position")}).value_or(QString()).toDouble(&ok);
        return ok ? seconds : -1;
    }
    // CanPause, which playerctl does not show, as dbus-send reads it.
    bool canPause() const
    {
        return bus
            .Send({QStringLiteral("--dest=") + QLatin1StringView(zv::test::HookOnBus::kName),
                   QStringLiteral("/org/mpris/MediaPlayer2"),
                   QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                   QStringLiteral("string:org.mpris.MediaPlayer2.Player"), QStringLiteral("string:CanPause")})
            .contains(QLatin1String("boolean true"));
    }

    // A command that comes within the keys' repeat gap (and the theater's command guard) of the
    // one before is taken as a bounce of it: each waits until the last is well past.
    void awaitCommandGap()
    {
        if (lastCommand.isValid())
            pumpUntil([&] { return lastCommand.elapsed() > 400; }, kWaitMs);
        lastCommand.start();
    }

    QString root;
    QProcess mini;
    QElapsedTimer lastCommand;
};

TEST_F(TheaterPlayerOnXvfb, ACoverClickPlaysSpacePausesAndTheDesktopsPlayerPausesAndResumesWhereItWas)
{
    ZV_REQUIRE_TOOL(!QStandardPaths::findExecutable(QStringLiteral("playerctl")).isEmpty(),
                    "playerctl is not installed");
    const QString title = playTheAlbum();
    ASSERT_TRUE(title.contains(QLatin1String("Amber Tide"))) << title.toStdString();
    const QString playing = QStringLiteral("Playing");
    const QString paused = QStringLiteral("Paused");
    ASSERT_TRUE(awaitStatus(playing)) << status().toStdString();
    EXPECT_TRUE(canPause());
    screenshot(QStringLiteral("player-2-playing"));

    // Space in the focused theater: the play bar's pause, then its resume.
    const QString id = server.visibleWindowNamed(QStringLiteral("^Zorvane - Theater$"), kWaitMs);
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}));
    awaitCommandGap();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(awaitStatus(paused)) << "Space does not pause";
    awaitCommandGap();
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(awaitStatus(playing)) << "Space does not resume";

    // Past two seconds, so that a start over shows as a position back at 0.
    ASSERT_TRUE(pumpUntil([&] { return position() >= 2; }, kWaitMs)) << position();
    awaitCommandGap();
    ASSERT_TRUE(playerctl({QStringLiteral("pause")}).has_value());
    ASSERT_TRUE(awaitStatus(paused)) << status().toStdString();
    screenshot(QStringLiteral("player-3-paused"));
    // The position is in whole seconds, and the pause lets the song fade out first: it may still
    // step once within the fade, while two seconds of play would step it by two.
    const double stopped = position();
    ASSERT_GE(stopped, 2);
    QElapsedTimer still;
    still.start();
    pumpUntil([&] { return still.elapsed() >= 2000; }, kWaitMs);
    const double later = position();
    EXPECT_GE(later, stopped);
    EXPECT_LE(later, stopped + 1) << "the position runs on while paused";
    EXPECT_EQ(status(), paused);

    awaitCommandGap();
    ASSERT_TRUE(playerctl({QStringLiteral("play")}).has_value());
    ASSERT_TRUE(awaitStatus(playing)) << status().toStdString();
    EXPECT_GE(position(), later) << "the song started over";
    EXPECT_TRUE(pumpUntil([&] { return position() > later; }, kWaitMs)) << position();
    EXPECT_LT(position(), later + 30);

    client.closeWriteChannel();
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

TEST_F(TheaterPlayerOnXvfb, TheMiniPlayerBesideThePlayingTheaterDrawsItsSongsTitle)
{
    const QString title = playTheAlbum();
    ASSERT_FALSE(title.isEmpty());
    mini.setProcessEnvironment(env);
    mini.setProcessChannelMode(QProcess::MergedChannels);
    mini.start(zv::test::programPath("Zorvane"), {QStringLiteral("/MiniPlayer")});
    ASSERT_TRUE(mini.waitForStarted(10000));
    const QString strip = server.visibleWindowNamed(QStringLiteral("^Zorvane - Mini$"), kWaitMs);
    ASSERT_FALSE(strip.isEmpty()) << mini.readAll().toStdString();

    // The strip's play bar writes in the window's font, which a first start leaves at the
    // class library's default.
    const QFont font = vcl::TFont().ToQFont();
    // The other song of the album: what a strip that shows the wrong song, or none, would match.
    const QString other = QStringLiteral("Quiet Harbour Mile");
    ASSERT_FALSE(title.contains(other));
    const QString file = screens + QStringLiteral("/theater-player-4-mini.png");
    double shown = 0;
    pumpUntil(
        [&] {
            shown = server.grab(file, strip) ? textMatch(QImage(file), font, title) : 0;
            return shown > 0.8;
        },
        kWaitMs);
    screenshot(QStringLiteral("player-5-mini-beside"));
    EXPECT_GT(shown, 0.8) << "the strip does not show \"" << title.toStdString() << "\" (see "
                          << file.toStdString() << ")";
    EXPECT_LT(textMatch(QImage(file), font, other), 0.5);

    // Closing the theater closes the mini player beside it.
    client.closeWriteChannel();
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
    EXPECT_TRUE(pumpUntil([&] { return mini.state() == QProcess::NotRunning; }, kWaitMs));
    EXPECT_EQ(mini.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mini.exitCode(), 0) << mini.readAll().toStdString();
}

}  // namespace theater_player_xvfb
