/*
 * Drives the theater's small windows through their own methods and checks the results without a
 * user at the screen. Where a window is shown modally, a ScriptedPrompt holds queued answers, and
 * such an answer can also act on the window before it returns the modal result. The layout and
 * placement sums are called as plain functions over tables of cases, with made-up screens for the
 * splash. Tests that need the theater's globals, such as gSettings and gWindowTitle, first run
 * InitTheaterEnvironment and stop if it fails. Settings, files and the browser opener outlive a
 * single window, so tests put a known state in place before they construct one.
 */
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/drop_form.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/options_host.h"
#include "theater/dialogs/power_selection.h"
#include "theater/dialogs/splash_form.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "online/services/web_browser.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"

#include "tests/support/library_host.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

TEST(EditText, RemoveLineBreaksAndSentenceCase)
{
    struct Case {
        const char* text;
        const char* joined;
    };
    // A run of breaks shrinks to one CR LF whatever its style, and blanks after a break go too, so
    // a line holding just a space vanishes. A single LF stays an LF: in the fourth case the first
    // break remains CR LF and the second remains LF.
    const Case cases[] = {
        {"a\r\n\r\nb", "a\r\nb"},        {"a\n\nb", "a\r\nb"},       {"a\r\rb", "a\r\nb"},
        {"a\r\n   b\n  c", "a\r\nb\nc"}, {"a\r\n \r\n b", "a\r\nb"}, {"one line", "one line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoveLineBreaks(QString::fromLatin1(c.text)), QString::fromLatin1(c.joined));
    }
    vcl::ScriptedPrompt prompt;
    TfrmEditText editor(nullptr);
    // The second line has "I" both at its start and in the middle; the one in the middle must stay
    // a capital while the words around it become lower case.
    editor.SetText(QStringLiteral("HELLO World\nI SAID I AM HERE"));
    editor.btnLowercaseClick();
    EXPECT_EQ(editor.Text(), QStringLiteral("Hello world\nI said I am here"));
}

TEST(EditText, SavesOnlyOnSaveAndSizesOnlyWhenAsked)
{
    vcl::ScriptedPrompt prompt;
    TfrmEditText editor(nullptr);
    const int width = editor.Width();
    const int height = editor.Height();
    QString text = QStringLiteral("old");
    // This runs in place of the user while the editor is modal: it types a text, then cancels. The
    // caller's string must not pick up what was typed.
    prompt.ModalAnswers.push_back([&](vcl::TForm&) {
        editor.SetText(QStringLiteral("new"));
        return vcl::mrCancel;
    });
    // With -1 for both sizes the window keeps the size it had, which the two checks below compare
    // with the values read before the call.
    EXPECT_FALSE(editor.EditText(text, nullptr, -1, -1));
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_EQ(editor.Width(), width);
    EXPECT_EQ(editor.Height(), height);
    prompt.ModalAnswers.push_back([&](vcl::TForm&) {
        // The editor must be loaded from the caller's string on each call; otherwise the "new"
        // left over from the cancelled round would still stand here.
        EXPECT_EQ(editor.Text(), QStringLiteral("old"));
        editor.SetText(QStringLiteral("new"));
        return vcl::mrOk;
    });
    EXPECT_TRUE(editor.EditText(text, nullptr, 400, 500));
    EXPECT_EQ(text, QStringLiteral("new"));
    // The window does not end up with the passed 400 and 500 as its outer size: it is 530 wide and
    // 470 high.
    EXPECT_EQ(editor.Width(), 530);
    EXPECT_EQ(editor.Height(), 470);
}

TEST(PowerSelection, LayoutPutsAtMostRowsNamesInEachColumn)
{
    struct Case {
        const char* name;
        int names;
        int availableHeight;
        int availableWidth;
        int rows;
        std::vector<int> columns;
        int pictureWidth;
    };
    // Cells are 100 wide and 10 high, so a height of 100 gives 10 rows and 25 names fill columns
    // of 10, 10 and 5, or 300 pixels. The row count is cut to the number of names and raised to 1
    // when the room is too low or negative. With a room of 250 the picture is narrowed to 250, but
    // the columns stay the same.
    const Case cases[] = {
        {"25 names in 10 rows", 25, 100, 1000, 10, {10, 10, 5}, 300},
        {"even columns", 20, 100, 1000, 10, {10, 10}, 200},
        {"fewer names than rows", 4, 100, 1000, 4, {4}, 100},
        {"a theater lower than one cell", 3, 5, 1000, 1, {1, 1, 1}, 300},
        {"negative room", 2, -40, 1000, 1, {1, 1}, 200},
        {"the picture is kept to the room", 25, 100, 250, 10, {10, 10, 5}, 250},
        {"no names", 0, 100, 1000, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TPowerSelectionLayout layout
            = LayoutPowerSelection(c.names, 100, 10, c.availableWidth, c.availableHeight);
        EXPECT_EQ(layout.Rows, c.rows);
        EXPECT_EQ(layout.ColumnCounts, c.columns);
        EXPECT_EQ(layout.PictureWidth, c.pictureWidth);
    }
}

TEST(PowerSelection, ShowsEveryNameOverTheTheater)
{
    vcl::ScriptedPrompt prompt;
    zv::test::RecordingDialogServices services;
    TfPowerSelection window(nullptr, services);
    QStringList names;
    for (int i = 0; i < 25; ++i)
        names.append(QStringLiteral("Artist %1").arg(i));
    // One answer is queued, for the one modal show that has names; the later call with an empty
    // list gets none.
    prompt.ModalAnswers.push_back([](vcl::TForm&) { return vcl::mrOk; });
    window.ShowPowerSelection(names);
    const TPowerSelectionLayout& layout = window.Layout();
    int shown = 0;
    for (int count : layout.ColumnCounts) {
        EXPECT_LE(count, layout.Rows);
        shown += count;
    }
    EXPECT_EQ(shown, 25);
    // Centred on the theater's rectangle.
    const vcl::TRect theater = services.Bounds;
    // Comparing the midpoints checks the centring whatever width the names gave the window.
    EXPECT_EQ(window.Left() + window.Width() / 2, theater.Left + theater.Width() / 2);

    vcl::TBitmap picture(layout.PictureWidth, layout.PictureHeight);
    vcl::TCanvasRecorder recorder;
    // With a recorder set, the drawing calls can be read back as lines of text, so the names can
    // be counted and their order and colour checked without looking at pixels.
    picture.Canvas().SetRecorder(&recorder);
    window.PaintNames(picture.Canvas());
    const QStringList drawn = recorder.LinesOf(QStringLiteral("TextOut"));
    // The count must stop the test when it is wrong, because first() and last() below need a list
    // that is not empty.
    ASSERT_EQ(drawn.size(), 25);
    EXPECT_TRUE(drawn.first().contains(QLatin1String("\"Artist 0\""))) << drawn.first().toStdString();
    // White text.
    EXPECT_TRUE(drawn.last().contains(QLatin1String("0x00FFFFFF"))) << drawn.last().toStdString();

    // Nothing is shown for no names.
    window.ShowPowerSelection({});
    EXPECT_TRUE(prompt.ModalAnswers.empty());
}

TEST(PowerSelection, TheWindowShowsEachNameInItsCell)
{
    vcl::ScriptedPrompt prompt;
    zv::test::RecordingDialogServices services;
    // Room for four rows: 10 names fill two columns and half of a third.
    TfPowerSelection window(nullptr, services);
    services.BottomPanel = 0;
    // The height is set after the window exists because it is built from the window's own cell
    // height. The extra half cell must be dropped, giving 4 rows and not 5.
    services.ClientSize = {2000, 48 + 4 * window.CellHeight() + window.CellHeight() / 2};
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names.append(QStringLiteral("Artist %1").arg(i));
    QImage shown;
    prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
        // The picture has to be taken inside the answer, while the window is up with its names.
        shown = form.Widget()->grab().toImage();
        return vcl::mrOk;
    });
    window.ShowPowerSelection(names);
    ASSERT_FALSE(shown.isNull());
    const TPowerSelectionLayout& layout = window.Layout();
    ASSERT_EQ(layout.Rows, 4);
    // Text is white on black: a cell holds a name when some of its pixels are light.
    const auto lightPixels = [&](int column, int row) {
        // The cell's corner is the fixed offset plus whole cells, so column 1 starts one cell
        // width to the right of 14.
        const int left = 2 + 12 + column * window.CellWidth();
        const int top = 2 + 10 + row * window.CellHeight();
        int light = 0;
        // The scan stops 12 pixels short of the next cell, so that text of the neighbouring column
        // is not counted for this one.
        for (int y = top; y < top + window.CellHeight(); ++y)
            for (int x = left; x < left + window.CellWidth() - 12; ++x)
                light += qGray(shown.pixel(x, y)) > 128 ? 1 : 0;
        return light;
    };
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < layout.Rows; ++row) {
            SCOPED_TRACE(testing::Message() << "column " << column << " row " << row);
            // Names run down a column before the next one starts. With 4 rows, column 2 row 1 is
            // name 9, the last one, and column 2 row 2 would be name 10, so it must be dark.
            const bool named = column * layout.Rows + row < names.size();
            if (named)
                EXPECT_GT(lightPixels(column, row), 0);
            else
                EXPECT_EQ(lightPixels(column, row), 0);
        }
    }
}

TEST(DropForm, CancelAlwaysClosesOkNeedsAName)
{
    TfrmDrop drop(nullptr);
    drop.eFileName->SetText(QString());
    // The close query goes by the modal result, so setting that result by hand is enough to ask
    // the question without showing the window.
    drop.SetModalResult(vcl::mrCancel);
    EXPECT_TRUE(drop.FormCloseQuery());
    drop.SetModalResult(vcl::mrOk);
    EXPECT_FALSE(drop.FormCloseQuery());
    drop.eFileName->SetText(QStringLiteral("cover"));
    EXPECT_TRUE(drop.FormCloseQuery());
}

// The returned path is the success signal: the caller gets the file name back after a write, and
// an empty string when the folder does not exist, since the folder is not made for it.
TEST(DropForm, SaveDroppedBitmapAnswersThePathOnlyWhenWritten)
{
    vcl::TBitmap bitmap(16, 16);
    bitmap.Canvas().Brush.Color = vcl::clRed;
    bitmap.Canvas().FillRect(vcl::Bounds(0, 0, 16, 16));
    const QString file = zv::test::TempEnv::root() + QStringLiteral("/dropped.jpg");
    EXPECT_EQ(TfrmDrop::SaveDroppedBitmap(bitmap, file), file);
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    EXPECT_EQ(TfrmDrop::SaveDroppedBitmap(
                  bitmap, zv::test::TempEnv::root() + QStringLiteral("/no/such/folder/x.jpg")),
              QString());
}

TEST(Splash, PlacementFollowsTheStoredTheater)
{
    // Two monitors side by side: their widths add up to 2200, while the primary one is 800 high.
    // Both numbers are the limits in the clamped case below.
    vcl::FakeScreens screens({vcl::Bounds(0, 0, 1000, 800), vcl::Bounds(1000, 0, 1200, 900)});
    struct Case {
        const char* name;
        vcl::TRect stored;
        bool maximized;
        vcl::TPoint at;
    };
    // The splash is 200 x 100 and is placed by its centre. The first rectangle has its centre at
    // (300, 250), which gives (200, 200). The far one is held to 2200 - 200 = 2000 and 800 - 100 =
    // 700. The unknown one is centred on the primary screen: (1000 - 200) / 2 = 400 and (800 -
    // 100) / 2 = 350.
    const Case cases[] = {
        {"centred on the stored rectangle", {100, 100, 500, 400}, false, {200, 200}},
        {"maximised on the second monitor", {1000, 0, 2200, 900}, true, {1500, 400}},
        {"clamped into the summed width and the primary height",
         {3000, 2000, 3400, 2400},
         false,
         {2000, 700}},
        {"clamped at the origin", {-900, -900, -700, -700}, false, {0, 0}},
        {"unknown: centred on the screen", {-10000, -10000, -10000, -10000}, false, {400, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplashPosition(c.stored, c.maximized, 200, 100), c.at);
    }
}

TEST(Splash, ReadsItsPlaceAndLogsASecondShow)
{
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    vcl::FakeScreens screens({vcl::Bounds(0, 0, 1000, 800), vcl::Bounds(1000, 0, 1200, 900)});
    // The section chosen here applies to the writes that follow, and they must come before the
    // splash is constructed, because it takes its place from them.
    gSettings->SetSection(QStringLiteral("DisplayModes"));
    for (auto [ident, value] : {std::pair {"MaxiLeft", 1000}, std::pair {"MaxiTop", 0},
                                std::pair {"MaxiRight", 2200}, std::pair {"MaxiBottom", 900}})
        gSettings->WriteIntegerValue(QString::fromLatin1(ident), value);
    gSettings->WriteBoolValue(QStringLiteral("Maximized"), true);
    // The capture starts before the construction so that "Splash Create" is among its lines.
    zv::test::LogCapture log;
    TfSplash splash(nullptr);
    // The middle of 1000 and 2200 is 1600, and it is already right before the first FormShow.
    EXPECT_EQ(splash.Left() + splash.Width() / 2, 1600);
    splash.FormShow();
    splash.FormShow();
    EXPECT_EQ(log.takeLines(),
              (QStringList {QStringLiteral("Splash Create"), QStringLiteral("Splash Show"),
                            QStringLiteral("Splash Show"), QStringLiteral("Splash already shown")}));
    // Nothing of the placement is stored.
    gSettings->SetSection(QStringLiteral("DisplayModes"));
    EXPECT_EQ(gSettings->ReadIntegerValue(QStringLiteral("MaxiLeft"), 0), 1000);
}

TEST(Splash, ShowsTheUsersPictureOnlyWhenThereIsOneAndLogsItsClosing)
{
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    ASSERT_TRUE(gIsTheater);
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "with folder.png" : "without folder.png");
        // A picture left by an earlier run or pass would spoil the case without one, so each pass
        // starts with the file gone.
        QFile::remove(gFolderImageFile);
        if (picture) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::green);
            ASSERT_TRUE(image.save(gFolderImageFile));
        }
        // The title is emptied first, so that finding gWindowTitle below proves that constructing
        // the splash set it.
        vcl::Application().SetTitle(QString());
        zv::test::LogCapture log;
        TfSplash splash(nullptr);
        EXPECT_EQ(vcl::Application().Title(), gWindowTitle);
        EXPECT_EQ(splash.lblAppName->Caption(), gWindowTitle);
        EXPECT_EQ(splash.lblWebsite->Caption(), gMakerWebsite);
        EXPECT_EQ(splash.imgCharts->Visible(), picture);
        EXPECT_EQ(splash.Shape4->Visible(), picture);
        EXPECT_EQ(splash.imgCharts->Picture().isNull(), !picture);
        splash.ShowSplash();
        ASSERT_TRUE(splash.Showing());
        splash.Close();
        EXPECT_FALSE(splash.Showing());
        // The closing lines have a fixed order: the query, then the close, then the hide.
        EXPECT_EQ(log.takeLines(),
                  (QStringList {QStringLiteral("Splash Create"), QStringLiteral("Splash Show"),
                                QStringLiteral("Splash close query"), QStringLiteral("Splash Close"),
                                QStringLiteral("Splash Hide")}));
    }
    // The second pass leaves its picture behind, and a later splash would show it.
    QFile::remove(gFolderImageFile);
}

TEST(AboutBox, NamesTheModeAndTheDottedVersion)
{
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    TfrmAbout about(nullptr);
    EXPECT_EQ(about.lblAppName->Caption(), gWindowTitle);
    EXPECT_FALSE(gWindowTitle.isEmpty());
    EXPECT_EQ(about.lblVersion->Caption(), GetVersionString(true));
    EXPECT_TRUE(about.lblVersion->Caption().contains(QLatin1Char('.')));
    EXPECT_EQ(about.btnOk->ModalResult, vcl::mrOk);
    // The web address opens the web site in the browser when clicked.
    EXPECT_EQ(about.lblWebsite->Caption(), gMakerWebsite);
    QStringList opened;
    // The replaced opener notes the address instead of starting a browser, and answers true as if
    // one had opened.
    SetBrowserOpener([&opened](const QString& address) {
        opened.append(address);
        return true;
    });
    about.lblWebsite->Click();
    // The opener refers to a local list, so it is taken out before that list goes out of scope.
    SetBrowserOpener(nullptr);
    EXPECT_EQ(opened, QStringList {gMakerWebsite});
}

TEST(OptionsHost, ClosesWheneverAskedAndHidesOnEscape)
{
    TfrmThOptions host(nullptr);
    EXPECT_EQ(host.ClassName(), QStringLiteral("TfrmThOptions"));
    EXPECT_TRUE(host.CloseQuery());
    // What the theater does to it: its pages in, then it is shown.
    auto* page = new vcl::TPanel(&host);
    // The constructor's argument names the owner, which frees the panel as is usual in the VCL;
    // the parent is what it is shown in, so it is set separately.
    page->SetParent(&host);
    host.Show();
    ASSERT_TRUE(host.Showing());
    // Esc pressed on a page, as a user would: the window hides.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns and does not take the event over, so a local
    // event is enough and the result can be checked at once.
    QApplication::sendEvent(page->Widget(), &escape);
    EXPECT_FALSE(host.Showing());
    // Hidden, not freed: the theater shows the same window with its pages again.
    host.Show();
    EXPECT_TRUE(host.Showing());
    EXPECT_EQ(page->Parent(), &host);
    host.Close();
    EXPECT_FALSE(host.Showing());
}
