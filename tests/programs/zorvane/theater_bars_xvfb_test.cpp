// The built theater on an X server of its own, as a user narrows the album browser with the
// filter row: four albums, two of them added long ago (their songs last written 400 days back)
// and two just now, each folder with a "folder.jpg" of its own solid colour. The filter row shows
// "All" and "1 Month" (the user's choice of entries on the filters page); a click on "1 Month"
// leaves only the two new albums' colours in the browser row, and "All" brings all four back.
// The entries are found in the screenshot: the filter row lies under the first pixels below the
// main picture's area that differ from its background, and "1 Month" is its widest run of text.

#include "foundation/system/settings_store.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <array>
#include <optional>

// Named: the unity build joins this file with the other program tests.
namespace theater_bars_xvfb {

using zv::test::pumpUntil;

struct DatedAlbum {
    const char* folder;
    QRgb color;
    bool old;
};
constexpr DatedAlbum kAlbums[] = {
    {"Amber Artist - Old One", qRgb(230, 150, 20), true},
    {"Blue Artist - New One", qRgb(30, 70, 210), false},
    {"Green Artist - New Two", qRgb(40, 180, 60), false},
    {"Red Artist - Old Two", qRgb(210, 30, 40), true},
};

std::vector<QRgb> colorsOf(bool withOld)
{
    std::vector<QRgb> colors;
    for (const DatedAlbum& spec : kAlbums)
        if (withOld || !spec.old)
            colors.push_back(spec.color);
    return colors;
}

// The middle of the widest run of text on the filter row (runs apart by more than a blank). The
// row begins under the two separator lines: the first line below the middle of the main
// picture's area that differs from its background nearly all the way across. Whole lines are
// compared, because the window's own frame and the labels at its edges are not the background.
std::optional<QPoint> widestEntry(const QImage& screen, const QRect& frame)
{
    const int left = frame.left() + frame.width() / 8, right = frame.right() - frame.width() / 8;
    const int middle = frame.top() + frame.height() / 2;
    const QRgb main = screen.pixel(frame.left() + frame.width() * 3 / 4, middle);
    int top = -1;
    for (int y = middle; y < frame.bottom() && top < 0; ++y) {
        int differing = 0;
        for (int px = left; px < right; ++px)
            differing += zv::test::NearColor(screen.pixel(px, y), main, 12) ? 0 : 1;
        if (differing * 10 > (right - left) * 9)
            top = y;
    }
    if (top < 0)
        return std::nullopt;
    const int y = top + 2 + 12;
    // Between the search box and the first entry.
    const QRgb background = screen.pixel(frame.left() + frame.width() / 4, y);
    int bestLeft = -1, bestRight = -1, runLeft = -1, lastText = -100;
    // From the right of the search box (a quarter of the width in) to the toggle at the right.
    for (int px = frame.left() + frame.width() / 4; px < frame.right() - 40; ++px) {
        bool text = false;
        for (int dy = -5; dy <= 5 && !text; ++dy)
            text = !zv::test::NearColor(screen.pixel(px, y + dy), background, 40);
        if (!text)
            continue;
        if (px - lastText > 6)
            runLeft = px;
        lastText = px;
        if (lastText - runLeft > bestRight - bestLeft) {
            bestLeft = runLeft;
            bestRight = lastText;
        }
    }
    if (bestLeft < 0)
        return std::nullopt;
    return QPoint((bestLeft + bestRight) / 2, y);
}

class TheaterBarsOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        root = zv::test::TempEnv::root() + QStringLiteral("/bars-music");
        QDir(root).removeRecursively();
        const QDateTime longAgo = QDateTime::currentDateTimeUtc().addDays(-400);
        for (const DatedAlbum& spec : kAlbums) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(spec.folder);
            QDir().mkpath(folder);
            QImage cover(300, 300, QImage::Format_RGB32);
            cover.fill(spec.color);
            ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
            for (const char* name : {"/01 Song A.wav", "/02 Song B.wav"}) {
                const QString song = folder + QString::fromLatin1(name);
                zv::test::writeAll(song, zv::test::toneWav(44100));
                if (spec.old) {
                    QFile file(song);
                    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                    ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
                }
            }
        }
        makeKnownLibrary(root);
        TkxIniFile settings(gRegistryRoot);
        // The filters page's entries: "All" and "1 Month" (code 32) only.
        std::array<bool, 57> entries {};
        entries[0] = entries[32] = true;
        settings.SetSection(QStringLiteral("Filters"));
        settings.WriteBoolList(QStringLiteral("Enabled"), entries, 56);
    }
    void TearDown() override
    {
        TheaterOnXvfb::TearDown();
        QDir(root).removeRecursively();
    }

    // A click where the screenshot shows the widest entry of the filter row. While the window is
    // still being placed its geometry can reach past the screen the screenshot holds; such a
    // picture is not the window yet, so the next one is looked at.
    bool clickWidestEntry(const QString& id, const QString& name)
    {
        std::optional<QPoint> entry;
        const bool found = pumpUntil(
            [&] {
                const QImage screen = screenshot(name);
                const QRect frame = geometry(id);
                entry = screen.rect().contains(frame) ? widestEntry(screen, frame) : std::nullopt;
                return entry.has_value();
            },
            kWaitMs);
        return found && server.xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
            && server.click(*entry);
    }
    // Whether the row shows exactly these of the albums' colours.
    bool showsOnly(const QString& id, const QString& name, bool withOld)
    {
        const std::vector<std::optional<QPoint>> places
            = colorPlaces(screenshot(name), geometry(id), colorsOf(true));
        for (std::size_t i = 0; i < places.size(); ++i)
            if (places[i].has_value() != (withOld || !kAlbums[i].old))
                return false;
        return true;
    }

    QString root;
};

TEST_F(TheaterBarsOnXvfb, AClickOnAFilterEntryLeavesTheAlbumsItAcceptsAndAllBringsTheRestBack)
{
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    const std::vector<std::optional<QPoint>> covers
        = awaitColors(id, QStringLiteral("bars-1-all"), colorsOf(true));
    for (std::size_t i = 0; i < covers.size(); ++i)
        ASSERT_TRUE(covers[i].has_value()) << kAlbums[i].folder << " does not show";

    ASSERT_TRUE(clickWidestEntry(id, QStringLiteral("bars-2-before-click")));
    EXPECT_TRUE(pumpUntil([&] { return showsOnly(id, QStringLiteral("bars-3-one-month"), false); }, kWaitMs));

    // "All" is the first run of text: the widest is "1 Month" again, which switches it off.
    ASSERT_TRUE(clickWidestEntry(id, QStringLiteral("bars-4-before-second-click")));
    EXPECT_TRUE(pumpUntil([&] { return showsOnly(id, QStringLiteral("bars-5-all-again"), true); }, kWaitMs));
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

}  // namespace theater_bars_xvfb
