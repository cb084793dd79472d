// The theater window on an X server of its own at the sizes a user first sees it (the first
// start's 680 x 630 on a 1920 x 1080 screen, with a few albums and with none; 1024 x 768; the
// whole screen): every text the window paints, its frame's title and the client area's, is
// whole, lies on no other and stands apart from its neighbours on the line. The texts are read from the canvas recorder: each text's box is
// its position and its width and height in its font, its room the window (or the clip
// rectangle it was drawn into); a text shortened with ".." is cut, and so is one that a later
// fill of the same paint covers.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/prompt.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/support/xvfb.h"
#include "tests/theater/window/scanned_window.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// Named: the unity build joins this file with the other window tests.
namespace readable_on_xvfb {

constexpr char kChildVariable[] = "ZV_READABLE_ON_XVFB";
constexpr int kLimitMs = 60000;
const QSize kScreen(1920, 1080);

// A text the window painted, in window coordinates: where its letters go and where they may go.
struct PaintedText {
    QString text;
    QRect box;
    QRect room;
    // A word space in its font: two texts on one line less than half as far again apart read
    // as one text of several words.
    int space = 0;
    // Its place in the paint: a fill later than it lies over it.
    int order = 0;
};

// A fill of the paint that hides what lies under it.
struct PaintedFill {
    QRect box;
    int order = 0;
};

struct Paint {
    std::vector<PaintedText> texts;
    std::vector<PaintedFill> fills;
};

QRect rectOf(const QRegularExpressionMatch& m, int first)
{
    return QRect(QPoint(m.captured(first).toInt(), m.captured(first + 1).toInt()),
                 QPoint(m.captured(first + 2).toInt() - 1, m.captured(first + 3).toInt() - 1));
}

// What the recorder logged, moved by `offset` into window coordinates; the texts' room is
// `area` unless they were drawn clipped.
void readPaint(const vcl::TCanvasRecorder& recorder, QPoint offset, QRect area, Paint& paint)
{
    static const QRegularExpression textOut(QStringLiteral(
        R"re(^TextOut\((-?\d+),(-?\d+),"(.*)"\) font="([^"]*)",(\d+)px,0x[0-9A-F]+(,\w+)? brush=(\S+))re"));
    static const QRegularExpression textRect(
        QStringLiteral(R"re(^TextRect\((-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),"(.*)"\) )re"
                       R"re(font="([^"]*)",(\d+)px,0x[0-9A-F]+(,\w+)? brush=(\S+))re"));
    static const QRegularExpression fill(
        QStringLiteral(R"re(^FillRect\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\) brush=0x)re"));
    const auto measured
        = [](const QString& text, const QString& name, const QString& px, const QString& style) {
              vcl::TBitmap bitmap(4, 4);
              vcl::TCanvas& canvas = bitmap.Canvas();
              canvas.Font.Name = name;
              canvas.Font.Height = px.toInt();
              canvas.Font.Style = (style.contains(QLatin1Char('b')) ? vcl::TFontStyles(vcl::fsBold) : 0)
                  | (style.contains(QLatin1Char('i')) ? vcl::TFontStyles(vcl::fsItalic) : 0);
              return std::pair(QSize(canvas.TextWidth(text), canvas.TextHeight(text)),
                               canvas.TextWidth(QStringLiteral(" ")));
          };
    const int start = int(paint.texts.size() + paint.fills.size());
    const QStringList& lines = recorder.Lines();
    for (int i = 0; i < lines.size(); ++i) {
        const int order = start + i;
        if (const QRegularExpressionMatch m = textOut.match(lines[i]); m.hasMatch()) {
            if (m.captured(3).trimmed().isEmpty())
                continue;
            const QPoint at = QPoint(m.captured(1).toInt(), m.captured(2).toInt()) + offset;
            const auto [size, space] = measured(m.captured(3), m.captured(4), m.captured(5), m.captured(6));
            paint.texts.push_back({m.captured(3), QRect(at, size), area, space, order});
            if (m.captured(7) != QStringLiteral("clear"))
                paint.fills.push_back({QRect(at, size), order});
        } else if (const QRegularExpressionMatch r = textRect.match(lines[i]); r.hasMatch()) {
            if (r.captured(7).trimmed().isEmpty())
                continue;
            const QRect clip = rectOf(r, 1).translated(offset) & area;
            const QPoint at = QPoint(r.captured(5).toInt(), r.captured(6).toInt()) + offset;
            const auto [size, space] = measured(r.captured(7), r.captured(8), r.captured(9), r.captured(10));
            paint.texts.push_back({r.captured(7), QRect(at, size), clip, space, order});
            if (r.captured(11) != QStringLiteral("clear"))
                paint.fills.push_back({clip, order});
        } else if (const QRegularExpressionMatch f = fill.match(lines[i]); f.hasMatch()) {
            paint.fills.push_back({rectOf(f, 1).translated(offset), order});
        }
    }
}

std::string describe(const PaintedText& t)
{
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(t.text)
        .arg(t.box.x())
        .arg(t.box.y())
        .arg(t.box.width())
        .arg(t.box.height())
        .toStdString();
}

// A text drawn again a pixel or two beside itself is one text with a halo.
bool haloOf(const PaintedText& a, const PaintedText& b)
{
    return a.text == b.text && std::abs(a.box.x() - b.box.x()) <= 2 && std::abs(a.box.y() - b.box.y()) <= 2;
}

// Every text whole (not shortened: a text ending in "..." is written so), inside its room, not
// covered, on no other, and set apart from its neighbours on the line.
void expectReadable(const Paint& paint)
{
    ASSERT_FALSE(paint.texts.empty());
    for (std::size_t i = 0; i < paint.texts.size(); ++i) {
        const PaintedText& t = paint.texts[i];
        const bool shortened
            = (t.text.endsWith(QStringLiteral("..")) && !t.text.endsWith(QStringLiteral("...")))
            || t.text.endsWith(QChar(0x2026));
        EXPECT_FALSE(shortened) << describe(t) << " is shortened";
        EXPECT_TRUE(t.room.contains(t.box)) << describe(t) << " is cut by the edge of its room";
        for (const PaintedFill& f : paint.fills)
            if (f.order > t.order && f.box.intersects(t.box) && !f.box.contains(t.box))
                ADD_FAILURE() << describe(t) << " is partly covered by a later fill";
        for (std::size_t j = i + 1; j < paint.texts.size(); ++j) {
            const PaintedText& other = paint.texts[j];
            if (haloOf(t, other))
                continue;
            if (t.box.intersects(other.box)) {
                ADD_FAILURE() << describe(t) << " lies over " << describe(other);
                continue;
            }
            const bool oneLine = t.box.top() <= other.box.bottom() && other.box.top() <= t.box.bottom();
            const int gap = std::max(other.box.left() - t.box.right(), t.box.left() - other.box.right()) - 1;
            if (oneLine && 2 * gap < 3 * std::max(t.space, other.space))
                ADD_FAILURE() << describe(t) << " runs into " << describe(other) << " (" << gap
                              << " px apart)";
        }
    }
}

// The size the window takes: its first start's (empty) or the rectangle given.
struct Setup {
    int albums = 0;
    QRect bounds;
};

void checkReadableOnXvfb(const Setup& setup)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, kScreen, 3 * kLimitMs);
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    // The skin and the texts the installed program reads from its own folders.
    gSkinsDir = zv::test::sourcePath("resources/skins");
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/readable-music");
    zv::test::WriteNumberedLibrary(root, setup.albums);
    vcl::ScriptedPrompt wizard;
    std::unique_ptr<TFrmImages> window;
    if (setup.albums > 0) {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, std::size_t(setup.albums)));
    } else {
        // A new user: no music folder.
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 0);
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return window->FirstShowDone(); }, kLimitMs));
    }
    if (!setup.bounds.isNull())
        window->SetBounds(setup.bounds.x(), setup.bounds.y(), setup.bounds.width(), setup.bounds.height());
    const QSize expected = setup.bounds.isNull() ? QSize(680, 630) : setup.bounds.size();
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] {
            return window->Widget()->windowHandle() && window->Widget()->windowHandle()->isExposed()
                && window->Widget()->size() == expected && window->Offscreen.Width() == window->ClientWidth();
        },
        kLimitMs))
        << "the window is " << window->Widget()->width() << " x " << window->Widget()->height();

    // The client area's paint alone: a frame paint that comes meanwhile logs nothing.
    Paint paint;
    vcl::TCanvasRecorder recorder;
    const auto paintFrame = std::exchange(window->OnPaintFrame, nullptr);
    vcl::SetGlobalCanvasRecorder(&recorder);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    vcl::SetGlobalCanvasRecorder(nullptr);
    window->OnPaintFrame = paintFrame;
    const QPoint client = window->Surface().mapTo(window->Widget(), QPoint(0, 0));
    readPaint(recorder, client, QRect(client, QSize(window->ClientWidth(), window->ClientHeight())), paint);
    recorder.Clear();
    vcl::SetGlobalCanvasRecorder(&recorder);
    const QPixmap frame = window->Widget()->grab();
    vcl::SetGlobalCanvasRecorder(nullptr);
    readPaint(recorder, QPoint(0, 0), QRect(QPoint(0, 0), frame.size()), paint);
    expectReadable(paint);
    window.reset();
    QDir(root).removeRecursively();
}

TEST(ReadableOnXvfb, TheFirstStartsWindowOverAFewAlbums)
{
    checkReadableOnXvfb({3, {}});
}

TEST(ReadableOnXvfb, TheFirstStartsWindowOverAnEmptyLibrary)
{
    checkReadableOnXvfb({0, {}});
}

TEST(ReadableOnXvfb, AWindowOf1024By768)
{
    checkReadableOnXvfb({3, QRect(100, 100, 1024, 768)});
}

TEST(ReadableOnXvfb, AWindowOverTheWholeScreen)
{
    checkReadableOnXvfb({3, QRect(QPoint(0, 0), kScreen)});
}

}  // namespace readable_on_xvfb
