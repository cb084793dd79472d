// The studio window's picture pane beside the file list, the pane buttons, the lower panel's
// toggle, the minimum size and the tool bar's feedback and Settings commands, offscreen on a
// fake clock.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/process/cover_templates.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/dialogs/config_form.h"
#include "studio/dialogs/feedback_address.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/image_layout.h"
#include "studio/rows/studio_tabs.h"
#include "studio/upkeep/lower_panel_toggle.h"
#include "studio/upkeep/studio_layout.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// Records the panel's background colour at each change of its palette.
class TColourWatch : public QObject {
public:
    TColourWatch(QWidget* panel, QList<QColor>& shown) : QObject(panel), panel_(panel), shown_(shown) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            shown_ << panel_->palette().color(panel_->backgroundRole());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* panel_;
    QList<QColor>& shown_;
};

class StudioWindowPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = zv::test::TempEnv::root() + QStringLiteral("/lib/scans");
        QDir().mkpath(folder);
        zv::test::writeFile(QStringLiteral("lib/scans/01.mp3"), zv::test::smallMp3("One", "Band"));
        // Red on the left half, blue on the right.
        QImage cover(600, 600, QImage::Format_RGB32);
        cover.fill(Qt::blue);
        QPainter(&cover).fillRect(0, 0, 300, 600, Qt::red);
        ASSERT_TRUE(cover.save(folder + QStringLiteral("/cover.jpg"), "JPEG", 95));
        ASSERT_TRUE(cover.save(folder + QStringLiteral("/scan.png"), "PNG"));
        const QString name
            = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        settings
            = std::make_unique<TkxIniFile>(gRegistryRoot + QStringLiteral("\\StudioPicturesTest\\") + name);
    }
    void TearDown() override { window.reset(); }

    void open()
    {
        TStudioWindowServices services;
        services.StartSleepWatch = [] { return false; };
        services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
        services.OpenUrl = [this](const QString& address) { opened << address; };
        window = std::make_unique<TfZorvane>(*settings, QStringList {QStringLiteral("/Studio"), folder},
                                             services);
        window->SetBounds(0, 0, 1000, 700);
        window->Show();
        clock.Advance(1000);
        // The album art tab lists the pictures beside the audio files.
        window->tabTags->SetActivePageIndex(kTabAlbumArt);
        clock.Advance(1000);
    }

    vcl::FakeClock clock {100000};
    QString folder;
    QStringList opened;
    std::unique_ptr<TkxIniFile> settings;
    std::unique_ptr<TfZorvane> window;
};

}  // namespace

TEST_F(StudioWindowPicturesTest, TheFoldersScanShowsFittedBesideTheList)
{
    open();
    TFolderImagePane& pane = *window->pnlPicture;
    EXPECT_EQ(pane.cbImages->Items(), (QStringList {"cover.jpg", "scan.png"}));
    EXPECT_EQ(pane.ShownImagePath(), folder + QStringLiteral("/cover.jpg"));
    ASSERT_TRUE(pane.Fit());

    // Where the picture is and what it shows follow the fit rule for the box it got.
    const int boxWidth = pane.ImageScrollbox->ClientWidth();
    const int boxHeight = pane.ImageScrollbox->ClientHeight();
    ASSERT_GT(boxWidth, 0);
    ASSERT_LT(std::min(boxWidth, boxHeight), 600) << "the box must be smaller than the scan to fit it";
    const TImageLayout expected = LayoutFolderImage(600, 600, boxWidth, boxHeight, true);
    vcl::TImage& image = *pane.FolderImage;
    EXPECT_EQ(image.Left(), expected.Left);
    EXPECT_EQ(image.Top(), expected.Top);
    EXPECT_EQ(image.Width(), expected.Width);
    EXPECT_EQ(image.Height(), expected.Height);
    const QImage drawn = image.Widget()->grab().toImage();
    ASSERT_EQ(drawn.width(), expected.Width);
    const QColor left = drawn.pixelColor(expected.Width / 4, expected.Height / 2);
    const QColor right = drawn.pixelColor(expected.Width * 3 / 4, expected.Height / 2);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);

    // A listed PNG is not shown.
    pane.cbImages->SetItemIndex(1);
    pane.cbImagesChange();
    EXPECT_EQ(pane.pnlNoPicture->Caption(), QStringLiteral("sorry, no picture found"));
    EXPECT_TRUE(pane.ShownImagePath().isEmpty());
}

TEST_F(StudioWindowPicturesTest, ThePaneButtonsCloseAndToggleThePanes)
{
    open();
    ASSERT_TRUE(window->spFiles->PaneVisible(2));
    EXPECT_EQ(window->btnImagePane->Tag, 1);

    // The close button hides the picture pane; the Images button's state follows at the
    // status timer's next tick.
    window->btnCloseImagePanel->Click();
    EXPECT_FALSE(window->spFiles->PaneVisible(2));
    EXPECT_TRUE(window->spFiles->PaneVisible(1));
    EXPECT_EQ(window->btnImagePane->Tag, 1);
    clock.Advance(250);
    EXPECT_EQ(window->btnImagePane->Tag, 0);
    EXPECT_FALSE(window->btnImagePane->Down());

    window->btnDetailViewClick(window->btnImagePane);
    EXPECT_TRUE(window->spFiles->PaneVisible(2));
    EXPECT_TRUE(window->btnImagePane->Down());
    window->btnDetailViewClick(window->btnImagePane);
    EXPECT_FALSE(window->spFiles->PaneVisible(2));

    // The lower panel's toggle, twice, gives back the exact position.
    vcl::SetSplitterPos(*window->spFilesImage, 313);
    const int before = window->spFilesImage->Position();
    window->btnCloseInternetPanel->Click();
    EXPECT_EQ(window->btnCloseInternetPanel->Tag, 1);
    EXPECT_FALSE(window->spFilesImage->PaneVisible(1));
    EXPECT_TRUE(window->spFilesImage->PaneVisible(2));
    window->btnCloseInternetPanel->Click();
    EXPECT_EQ(window->btnCloseInternetPanel->Tag, 0);
    EXPECT_TRUE(window->spFilesImage->PaneVisible(1));
    EXPECT_EQ(window->spFilesImage->Position(), before);

    // The window keeps its minimum size.
    window->SetBounds(0, 0, 100, 100);
    EXPECT_GE(window->Width(), 320);
    EXPECT_GE(window->Height(), 240);
}

TEST_F(StudioWindowPicturesTest, TheFeedbackAddressCarriesVersionAndSystemEncoded)
{
    struct Case {
        const char* version;
        const char* system;
        const char* query;
    };
    const Case cases[] = {
        {"1.4.2.117", "Debian GNU/Linux 12 (bookworm)",
         "version=1.4.2.117&os=Debian%20GNU/Linux%2012%20%28bookworm%29"},
        // Neither text can add to the query.
        {"1&x=2", "a#b?c=d", "version=1%26x%3D2&os=a%23b%3Fc%3Dd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FeedbackAddress(QStringLiteral("https://maker.example/"), QString::fromLatin1(c.version),
                                  QString::fromLatin1(c.system)),
                  QStringLiteral("https://maker.example/idx.php?content=support.php&")
                      + QString::fromLatin1(c.query));

    open();
    window->btnFeedback->Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0],
              FeedbackAddress(gMakerWebsite, GetVersionString(true), QSysInfo::prettyProductName()));
}

TEST_F(StudioWindowPicturesTest, SettingsAndAboutOpenTheOptionsDialogOnOnePage)
{
    open();
    vcl::ScriptedPrompt prompt;
    QList<std::pair<bool, bool>> seen;
    const auto look = [&](vcl::TForm&) {
        TfrmConfig& config = *window->ConfigForm();
        seen.append({config.tabSetup->TabVisible(), config.tabAbout->TabVisible()});
        return vcl::mrOk;
    };
    prompt.ModalAnswers = {look, look};
    window->btnSettings->Click();
    window->btnAbout->Click();
    EXPECT_EQ(seen, (QList<std::pair<bool, bool>> {{true, false}, {false, true}}));
}

TEST_F(StudioWindowPicturesTest, AFocusedPictureRowShowsInThePaneAndItsMenuNamesOrConvertsIt)
{
    // A GIF of 64x48 pixels (Qt writes no GIF).
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=s=64x48"),
                  QStringLiteral("-frames:v"), QStringLiteral("1"), folder + QStringLiteral("/anim.gif")});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    // The folder's song, whose tags name the pictures.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/01.mp3")));
    const QString song = zv::test::flacTone(QStringLiteral("song.flac"), 1,
                                            {QStringLiteral("-T"), QStringLiteral("ARTIST=Band"),
                                             QStringLiteral("-T"), QStringLiteral("ALBUM=Album")});
    ASSERT_TRUE(QFile::rename(song, folder + QStringLiteral("/song.flac")));
    open();
    TFolderImagePane& pane = *window->pnlPicture;
    const auto focus = [this](const char* name) {
        const int row = window->RowIndexByFileName(QLatin1String(name));
        ASSERT_GE(row, 0) << name;
        window->cFileView->SetFocusedIndex(row);
        clock.Advance(TfZorvane::kFocusedDataChangeMs);
    };
    const auto commands = [this](const char* name) {
        QList<int> found;
        for (const TMenuItem& item :
             window->PictureMenuItems(*window->RowAt(window->RowIndexByFileName(QLatin1String(name)))))
            found << item.Command;
        return found;
    };

    // A focused picture row is chosen in the pane and shown.
    focus("scan.png");
    EXPECT_EQ(pane.cbImages->Text(), QStringLiteral("scan.png"));
    EXPECT_EQ(pane.pnlNoPicture->Caption(), QStringLiteral("sorry, no picture found"));
    EXPECT_FALSE(window->btnPlay->Enabled());
    focus("cover.jpg");
    EXPECT_EQ(pane.cbImages->Text(), QStringLiteral("cover.jpg"));
    EXPECT_EQ(pane.ShownImagePath(), folder + QStringLiteral("/cover.jpg"));

    // The menu: renames only with the artist and album picked; a GIF converts.
    window->cbArtists->SetText(QString());
    EXPECT_EQ(commands("cover.jpg"), (QList<int> {0}));
    window->cbArtists->SetText(QStringLiteral("Band"));
    window->cbAlbums->SetText(QStringLiteral("Album"));
    EXPECT_EQ(commands("cover.jpg"), (QList<int> {32801, 32802, 32803, 32804, 32806, 0}));
    EXPECT_EQ(commands("anim.gif"), (QList<int> {32805, 0}));

    // "Rename as Front image" names the scan as a front picture with the built-in names.
    ASSERT_TRUE(window->PlayerPictureCommand(32801));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/cover.jpg")));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/01Front - Band - Album.jpg")));

    // "Convert to JPG" writes a JPEG beside the GIF and keeps the GIF.
    clock.Advance(1000);
    focus("anim.gif");
    ASSERT_EQ(pane.cbImages->Text(), QStringLiteral("anim.gif"));
    ASSERT_TRUE(window->PlayerPictureCommand(32805));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/anim.gif")));
    EXPECT_EQ(QImage(folder + QStringLiteral("/anim.jpg")).size(), QSize(64, 48));
    EXPECT_FALSE(window->PlayerPictureCommand(32906)) << "another part's command";
}

// The tag editor group is as tall as the tag pane's own fields need, and its usual height where
// they need less: in a large font the fields show whole, and the group is no taller than that.
TEST_F(StudioWindowPicturesTest, TheTagEditorGroupFitsThePanesFieldsInALargeFont)
{
    const QFont usual = QApplication::font();
    QFont large = usual;
    if (usual.pointSizeF() > 0)
        large.setPointSizeF(usual.pointSizeF() * 2);
    else
        large.setPixelSize(usual.pixelSize() * 2);
    QApplication::setFont(large);
    open();
    window->tabTags->SetActivePageIndex(kTabEditTags);
    clock.Advance(100);
    const int fields = window->pnlTagEdit->Widget()->minimumSizeHint().height();
    QApplication::setFont(usual);
    ASSERT_GT(fields, 197) << "the font must make the fields taller than the usual height";
    EXPECT_EQ(window->pnlDetails2->Height(), fields + 6);
    EXPECT_EQ(window->pnlTagEdit->Height(), fields);
}

TEST_F(StudioWindowPicturesTest, TheTagEditorGroupTheFolderButtonAndExit)
{
    int terminated = 0;
    TStudioWindowServices services;
    services.StartSleepWatch = [] { return false; };
    services.SpecialFolderOf = [](const QString&) { return std::optional<TStudioSpecialFolder>(); };
    services.TerminateApplication = [&terminated] { ++terminated; };
    window
        = std::make_unique<TfZorvane>(*settings, QStringList {QStringLiteral("/Studio"), folder}, services);
    window->SetBounds(0, 0, 1000, 700);
    window->Show();
    clock.Advance(1000);
    window->tabTags->SetActivePageIndex(kTabEditTags);
    clock.Advance(100);

    // The tag pane sits in its group as the group's layout rule places it, whole within the
    // group; Cancel, Undo and Redo show on "Edit Tags" only.
    const vcl::TPanel& group = *window->pnlDetails2;
    const TEditTagLayout expected
        = LayoutEditTagGroup(group.Width(), group.Height(), window->pnlTagEdit->Width(), 0, 0, 0, 1);
    EXPECT_EQ(window->pnlTagEdit->Height(), 197);
    EXPECT_EQ(window->pnlTagEdit->Top(), expected.EditTagTop);
    EXPECT_LE(expected.EditTagTop, 3);
    EXPECT_EQ(window->pnlTagEdit->Left(), expected.EditTagLeft);
    EXPECT_LE(window->pnlTagEdit->Left() + window->pnlTagEdit->Width(), group.Width());
    EXPECT_LE(window->pnlTagEdit->Top() + window->pnlTagEdit->Height(), group.Height());
    EXPECT_TRUE(window->btnUndo->Visible());
    window->tabTags->SetActivePageIndex(kTabRenameMove);
    EXPECT_FALSE(window->btnUndo->Visible());
    EXPECT_FALSE(window->btnCancelSave->Visible());
    EXPECT_TRUE(window->btnSave->Visible());

    // A double click on the group recolours it: each colour the dialog moves to shows at once,
    // OK keeps the chosen one.
    {
        vcl::ScriptedPrompt prompt;
        prompt.ColorChanges.push_back({vcl::clRed});
        prompt.ColorAnswers.push_back(vcl::clGreen);
        QWidget* panel = window->pnlDetails2->Widget();
        QList<QColor> shown;
        window->pnlDetails2->Widget()->installEventFilter(new TColourWatch(panel, shown));
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), panel->mapToGlobal(QPointF(3, 3)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &twice);
        EXPECT_EQ(shown, (QList<QColor> {vcl::ToQColor(vcl::clRed), vcl::ToQColor(vcl::clGreen)}));
        EXPECT_EQ(panel->palette().color(panel->backgroundRole()), vcl::ToQColor(vcl::clGreen));
    }

    // On "Explore" a resized window leaves the lower panel only its bar, with the toggle.
    window->tabTags->SetActivePageIndex(kTabExplore);
    window->SetBounds(0, 0, 1000, 650);
    EXPECT_EQ(window->spFilesImage->Position(),
              window->spFilesImage->Height() - window->spFilesImage->BarWidth()
                  - window->pnlLowerPanel->Widget()->minimumSizeHint().height());

    // Once the window is built, the address box follows the folder bar's width.
    for (const int width : {1100, 700}) {
        window->SetBounds(0, 0, width, 650);
        QApplication::processEvents();
        EXPECT_EQ(window->ddAddress->Width(), AddressBoxWidth(window->ddAddress->Parent()->Width())) << width;
        // The player bar's controls sit 4 pixels down in it, once, however often it is resized.
        EXPECT_EQ(window->cbAlbum->Top(), 4) << width;
        EXPECT_GE(window->tbPlayer->Height(), window->cbAlbum->Height() + 4) << width;
    }

    // "Folders" hides and shows the folder trees.
    EXPECT_TRUE(window->btnTreePane->Down());
    window->btnTreePane->Click();
    EXPECT_FALSE(window->splitMain->PaneVisible(1));
    EXPECT_TRUE(window->splitMain->PaneVisible(2));
    window->btnTreePane->Click();
    EXPECT_TRUE(window->splitMain->PaneVisible(1));

    // "Exit" closes the window and then ends the application.
    window->btnExit->Click();
    EXPECT_FALSE(window->Showing());
    EXPECT_EQ(terminated, 1);
}
