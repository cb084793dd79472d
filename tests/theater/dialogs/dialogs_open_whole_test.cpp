// Every dialog of the theater opens showing all its controls, even when it is given back a size
// read before the window system framed it (a centring that takes the client's size for the
// frame's and so loses the frame's width and height).

#include "theater/dialogs/about_form.h"
#include "theater/dialogs/batch_processing.h"
#include "theater/dialogs/drop_form.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/power_selection.h"
#include "theater/dialogs/splash_form.h"
#include "theater/dialogs/to_go_form.h"

#include "library/model/multi_album_settings.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/prompt.h"

#include "tests/support/controls_outside_client.h"
#include "tests/support/library_host.h"
#include "tests/theater/dialogs/recording_dialog_services.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dialogs_open_whole {

// A frame of openbox: one pixel at the sides, a title bar and a bottom handle.
constexpr int kFrameWidth = 2;
constexpr int kFrameHeight = 25;

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<vcl::TForm>()> make;
};

}  // namespace dialogs_open_whole

TEST(DialogsOpenWhole, EveryVisibleControlLiesInsideTheClientArea)
{
    using dialogs_open_whole::Dialog;
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    zv::test::LibraryHost host;
    host.Scan({});
    TMultiAlbumSettings organizer;
    zv::test::RecordingDialogServices services;
    vcl::ScriptedPrompt prompt;
    const Dialog dialogs[] = {
        {"library manager",
         [&] { return std::make_unique<TfrmFolderBrowser>(nullptr, *gFileManager, organizer, services); }},
        {"to-go window", [&] { return std::make_unique<TfrmToGo>(nullptr, services); }},
        {"first-run wizard", [&] { return std::make_unique<TfrmHello>(nullptr, services); }},
        {"batch update", [&] { return std::make_unique<TfBatchProcessing>(nullptr, services); }},
        {"power selection", [&] { return std::make_unique<TfPowerSelection>(nullptr, services); }},
        {"about box", [] { return std::make_unique<TfrmAbout>(nullptr); }},
        {"picture drop", [] { return std::make_unique<TfrmDrop>(nullptr); }},
        {"lyrics editor", [] { return std::make_unique<TfrmEditText>(nullptr); }},
        {"splash", [] { return std::make_unique<TfSplash>(nullptr); }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<vcl::TForm> form = d.make();
        form->SetBounds(40, 30, form->Width() - dialogs_open_whole::kFrameWidth,
                        form->Height() - dialogs_open_whole::kFrameHeight);
        form->Show();
        QCoreApplication::processEvents();
        EXPECT_EQ(zv::test::ControlsOutsideClient(*form).join(QLatin1Char('\n')).toStdString(), "");
        form->Hide();
    }
    gFileManager->Stop();
    QCoreApplication::processEvents();
}

TEST(DialogsOpenWhole, TheLibraryManagersScannerRulesStayWithinTheGrownDialog)
{
    static const bool environment = zv::test::InitTheaterEnvironment();
    ASSERT_TRUE(environment);
    zv::test::LibraryHost host;
    host.Scan({});
    TMultiAlbumSettings organizer;
    zv::test::RecordingDialogServices services;
    vcl::ScriptedPrompt prompt;
    TfrmFolderBrowser browser(nullptr, *gFileManager, organizer, services);
    browser.Show();
    browser.btnShowRules->Click();
    browser.Hide();
    // Shown again at the size it had before the rules opened: the rules keep their room.
    browser.SetClientSize(636, 406);
    browser.Show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(browser.grpScannerRules->Visible());
    EXPECT_EQ(zv::test::ControlsOutsideClient(browser).join(QLatin1Char('\n')).toStdString(), "");
    gFileManager->Stop();
    QCoreApplication::processEvents();
}
