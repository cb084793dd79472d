// The theater window at the size of a first start (680 x 630), offscreen with its real views:
// the captions of the bars between the song lists and the browser, and of the song lists' tab
// columns, are drawn whole and inside the window, the font no smaller than the readable floor;
// the empty browser's note wraps into centred lines that lie inside the window. What is drawn
// is read from the canvas recorder.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elem.h"
#include "drawing/text_output.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/prompt.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/temp_env.h"
#include "tests/theater/views/recording_view_host.h"
#include "tests/theater/window/scanned_window.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/texts.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace frm_images_narrow {

using zv::test::pumpUntil;

constexpr int kAlbums = 3;
// The filter row's "Unrated" entry.
constexpr int kUnratedEntry = 20;

// A text the window drew, with the font it drew it in.
struct DrawnText {
    bool operator==(const QString& other) const { return text == other; }
    int x = 0;
    int y = 0;
    QString text;
    vcl::TFont font;

    // Its width in its font.
    int width() const
    {
        vcl::TBitmap bitmap(4, 4);
        bitmap.Canvas().Font = font;
        return bitmap.Canvas().TextWidth(text);
    }
};

std::vector<DrawnText> drawnTexts(const vcl::TCanvasRecorder& recorder)
{
    static const QRegularExpression pattern(
        QStringLiteral("^TextOut\\((-?\\d+),(-?\\d+),\"(.*)\"\\) font=\"([^\"]*)\",(\\d+)px,[^, ]*(,b)?"));
    std::vector<DrawnText> texts;
    for (const QString& line : recorder.LinesOf(QStringLiteral("TextOut"))) {
        const QRegularExpressionMatch m = pattern.match(line);
        if (!m.hasMatch() || m.captured(3).isEmpty())
            continue;
        DrawnText drawn {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), {}};
        drawn.font.Name = m.captured(4);
        drawn.font.Height = m.captured(5).toInt();
        drawn.font.Style = m.hasCaptured(6) ? vcl::TFontStyles(vcl::fsBold) : 0;
        texts.push_back(drawn);
    }
    return texts;
}

// The pixel height of the smallest font a caption may take.
int floorPixels()
{
    vcl::TFont font;
    font.Size = kReadableFontFloor;
    return font.PixelHeight();
}

class FrmImagesNarrowTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/narrow-music");
    }
    // The window over a scanned library of a few albums, at the first start's size.
    void openScanned()
    {
        zv::test::WriteNumberedLibrary(root, kAlbums);
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        resize();
    }
    // The window of a new user: no music folder, no album.
    void openEmpty()
    {
        zv::test::WriteNumberedLibrary(root, 0);
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 0);
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        resize();
    }
    void resize()
    {
        window->SetBounds(0, 0, 680, 630);
        ASSERT_TRUE(pumpUntil([this] { return window->Offscreen.Width() == window->ClientWidth(); }));
    }
    void TearDown() override
    {
        vcl::SetGlobalCanvasRecorder(nullptr);
        window.reset();
        if (testsHelp)
            gHelpInfos = std::move(testsHelp);
        QDir(root).removeRecursively();
    }

    // What one full repaint drew.
    std::vector<DrawnText> repaint()
    {
        vcl::TCanvasRecorder recorder;
        vcl::SetGlobalCanvasRecorder(&recorder);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        vcl::SetGlobalCanvasRecorder(nullptr);
        return drawnTexts(recorder);
    }
    // The texts drawn from the top down to (not including) the bottom.
    static std::vector<DrawnText> between(const std::vector<DrawnText>& texts, int top, int bottom)
    {
        std::vector<DrawnText> in;
        std::copy_if(texts.begin(), texts.end(), std::back_inserter(in),
                     [&](const DrawnText& t) { return t.y >= top && t.y < bottom; });
        return in;
    }
    // Each text is one of the captions, in a font no smaller than the floor, inside the window.
    void expectWholeInside(const std::vector<DrawnText>& texts, const QStringList& captions, const char* what)
    {
        for (const DrawnText& t : texts) {
            EXPECT_TRUE(captions.contains(t.text)) << what << ": \"" << t.text.toStdString() << "\"";
            EXPECT_GE(t.font.Height, floorPixels()) << what << ": " << t.text.toStdString();
            EXPECT_GE(t.x, 0) << what << ": " << t.text.toStdString();
            EXPECT_LE(t.x + t.width(), window->ClientWidth()) << what << ": " << t.text.toStdString();
        }
    }
    static QStringList texts(const std::vector<DrawnText>& drawn)
    {
        QStringList list;
        for (const DrawnText& t : drawn)
            list << t.text;
        return list;
    }

    // The tests' help while the program's own help file stands in.
    std::unique_ptr<THelpInfos> testsHelp;
    // Answers whatever the window would ask in a box.
    const vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesNarrowTest, TheFilterRowDrawsEachOfItsCaptionsWholeInsideTheWindow)
{
    openScanned();
    const TTheaterLayout& layout = window->Layout();
    const auto filterRow = [&] {
        std::vector<DrawnText> row
            = between(repaint(), layout.BarsTop, layout.BarsTop + layout.BarHeight + 4);
        row.erase(std::remove(row.begin(), row.end(), QStringLiteral("|")), row.end());
        return row;
    };
    QStringList captions;
    for (int entry : window->Parts().Bars()->ShownEntries())
        if (kFilterEntryCodes[entry] >= 0)
            captions << aFilterNames.value(entry);
    std::vector<DrawnText> row = filterRow();
    expectWholeInside(row, captions, "filter row");
    // The entries that find no room even at the smallest font, with room between them, are the
    // last ones, left out whole: the row shows the first of them in their order, more than half
    // of them at this width.
    EXPECT_GT(row.size(), std::size_t(captions.size()) / 2);
    EXPECT_EQ(texts(row), captions.mid(0, int(row.size())));

    // A filter on: the entries take their "+" buttons and still show whole.
    window->Parts().Bars()->EntryClick(kUnratedEntry);
    ASSERT_TRUE(window->Parts().Filters()->AnyMainFilterActive());
    row = filterRow();
    row.erase(std::remove(row.begin(), row.end(), QStringLiteral("+")), row.end());
    expectWholeInside(row, captions, "filter row with a filter on");
    EXPECT_EQ(texts(row), captions.mid(0, int(row.size())));
}

TEST_F(FrmImagesNarrowTest, TheSortBarShowsTheActiveAndAllTenCaptionsWhole)
{
    openScanned();
    // "Published" (the year order) was the caption cut at this width.
    window->Parts().Bars()->SortClick(4);
    const TTheaterLayout& layout = window->Layout();
    const auto sortRow
        = [&] { return between(repaint(), layout.BandsTop, layout.BandsTop + layout.BarHeight + 1); };
    const QStringList captions = mgSortTitles;
    std::vector<DrawnText> row = sortRow();
    // The bands' labels share the row; the active sort entry is the bold text.
    std::vector<DrawnText> sort;
    std::copy_if(row.begin(), row.end(), std::back_inserter(sort),
                 [&](const DrawnText& t) { return (t.font.Style & vcl::fsBold) != 0; });
    EXPECT_EQ(texts(sort), QStringList {QStringLiteral("Published")});
    expectWholeInside(sort, captions, "collapsed sort bar");

    window->Parts().Bars()->ExpandClick(kBarSort, 0);
    ASSERT_TRUE(window->Parts().Bars()->Expanded(kBarSort));
    row = sortRow();
    for (const QString& caption : captions)
        EXPECT_TRUE(texts(row).contains(caption)) << caption.toStdString();
    sort.clear();
    std::copy_if(row.begin(), row.end(), std::back_inserter(sort),
                 [&](const DrawnText& t) { return captions.contains(t.text) || t.text.endsWith(".."); });
    expectWholeInside(sort, captions, "expanded sort bar");
}

TEST_F(FrmImagesNarrowTest, TheSongListsTabCaptionsAreDrawnWhole)
{
    openScanned();
    const QStringList captions = {QStringLiteral("Playlists"), QStringLiteral("Queues"),
                                  QStringLiteral("History"), QStringLiteral("Charts")};
    const std::vector<DrawnText> top = between(repaint(), 0, window->Layout().BarsTop);
    std::vector<DrawnText> tabs;
    std::copy_if(top.begin(), top.end(), std::back_inserter(tabs), [&](const DrawnText& t) {
        return captions.contains(t.text) || t.text.startsWith(QStringLiteral("Histo"))
            || t.text.startsWith(QStringLiteral("Playli"));
    });
    EXPECT_TRUE(texts(tabs).contains(QStringLiteral("History")));
    EXPECT_TRUE(texts(tabs).contains(QStringLiteral("Playlists")));
    expectWholeInside(tabs, captions, "tab column");
}

TEST_F(FrmImagesNarrowTest, TheEmptyBrowsersNoteWrapsIntoCentredLinesInsideTheWindow)
{
    openEmpty();
    ASSERT_EQ(gFileManager->GetStartDirectoryCount(), 0);
    ASSERT_TRUE(window->AlbumBrowser()->VisibleAlbums.empty());
    // The note's text as the program ships it.
    testsHelp = std::move(gHelpInfos);
    gHelpInfos = std::make_unique<THelpInfos>();
    gHelpInfos->LoadFromFile(zv::test::sourcePath("resources/help/help.txt"));
    const QString note = gHelpInfos->GetHelpText(725);
    ASSERT_FALSE(note.isEmpty());
    const vcl::TRect browser = window->AlbumBrowser()->BrowserRect;
    const std::vector<DrawnText> drawn = between(repaint(), browser.Top, browser.Bottom);
    std::vector<DrawnText> lines;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(lines),
                 [&](const DrawnText& t) { return note.contains(t.text); });
    ASSERT_GE(lines.size(), 2U) << "the note is wider than this window: it wraps";
    EXPECT_EQ(texts(lines).join(QLatin1Char(' ')), note);
    const int centre = (browser.Left + browser.Right) / 2;
    for (const DrawnText& line : lines) {
        EXPECT_GE(line.x, 0) << line.text.toStdString();
        EXPECT_LE(line.x + line.width(), window->ClientWidth()) << line.text.toStdString();
        EXPECT_NEAR(line.x + line.width() / 2, centre, 1) << line.text.toStdString();
    }
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GT(lines[i].y, lines[i - 1].y) << "one line under the other";
    // The link to the library manager covers every line of the note.
    const TElem* link = nullptr;
    for (const TElem* elem : zv::test::RegisteredElems())
        if (elem->Id == TAlbumBrowser::kNoFoldersLinkId && elem->Cursor == vcl::crHandPoint)
            link = elem;
    ASSERT_NE(link, nullptr);
    for (const DrawnText& line : lines) {
        EXPECT_TRUE(link->Rect.Contains(vcl::TPoint(line.x, line.y))) << line.text.toStdString();
        EXPECT_TRUE(
            link->Rect.Contains(vcl::TPoint(line.x + line.width() - 1, line.y + line.font.Height - 1)))
            << line.text.toStdString();
    }
}

}  // namespace frm_images_narrow
