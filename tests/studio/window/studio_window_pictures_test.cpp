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
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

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

TEST_F(StudioWindowPicturesTest, APictureRowsMenuNamesTheShownPictureAfterTheSongsTags)
{
    SetCoverFileTemplates({QStringLiteral("folder"), QStringLiteral("01Front - %A"),
                           QStringLiteral("02Back - %A"), QStringLiteral("03CD - %A"),
                           QStringLiteral("04Inlet - %A")});
    // The song whose tags name the pictures: a real one in place of the folder's small MP3.
    const QString song = zv::test::flacTone(QStringLiteral("song.flac"), 1,
                                            {QStringLiteral("-T"), QStringLiteral("ARTIST=Band")});
    ASSERT_FALSE(song.isEmpty());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/01.mp3")));
    ASSERT_TRUE(QFile::rename(song, folder + QStringLiteral("/song.flac")));
    open();
    const QString cover = folder + QStringLiteral("/cover.jpg");
    ASSERT_EQ(window->pnlPicture->ShownImagePath(), cover);
    const int row = window->RowIndexByFileName(QStringLiteral("cover.jpg"));
    ASSERT_GE(row, 0);
    window->cFileView->SetFocusedIndex(row);
    const auto captions = [this] {
        QStringList shown;
        for (const TMenuItem& item : window->StudioMenuItems(0))
            shown << item.Caption;
        return shown;
    };
    // Without the web pane's artist and album the picture has no names to take.
    EXPECT_FALSE(captions().contains(QStringLiteral("Rename as Front image")));
    window->cbArtists->SetText(QStringLiteral("Band"));
    window->cbAlbums->SetText(QStringLiteral("Record"));
    EXPECT_EQ(captions().mid(0, 5),
              (QStringList {"Rename as Front image", "Rename as Back image", "Rename as CD image",
                            "Rename as Inlet image", "Change Rename Settings..."}));

    const QByteArray bytes = zv::test::readFile(cover);
    window->FileListCommand(32802, 0);
    EXPECT_FALSE(QFileInfo::exists(cover));
    EXPECT_EQ(zv::test::readFile(folder + QStringLiteral("/02Back - Band.jpg")), bytes);
    SetCoverFileTemplates({});
}
