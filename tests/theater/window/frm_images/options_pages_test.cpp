#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/files/chart_manager.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/options/menu.h"
#include "theater/window/options/pages.h"
#include "theater/window/options/panel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <map>

#include <cmath>

// The real window with its options pages on its options panel: a user's change on the "Audio"
// page reaches the window's engine and its settings, and is written to the store when the page
// writes.

namespace {

class FrmImagesOptionsPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(zv::test::pumpUntil([this] { return window->FirstShowDone(); }));
    }
    void TearDown() override { window.reset(); }

    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesOptionsPagesTest, TheAudioPageDrivesTheWindowsEngineAndSettings)
{
    TOptionsPages* options = window->Parts().OptionsPages();
    ASSERT_NE(options, nullptr);
    TAudioManager* engine = gAudioManager.load();
    ASSERT_TRUE(engine->GetSingleBuffer());
    TOptionsPanel& panel = *window->Parts().OptionsPanel();
    window->ShowOptions(panel.tabSoundFX, panel.pageSFX, panel.tabSFXPlayback);
    ASSERT_TRUE(options->Audio.rbSFXCrossfade->Widget()->isVisible());

    options->Audio.rbSFXCrossfade->Button()->click();
    EXPECT_FALSE(engine->GetSingleBuffer());
    EXPECT_FALSE(window->Settings().Audio.SingleBuffer);

    options->Audio.spAudioBufferSize->SetValue(2200);
    options->Audio.btnAudioBufferSizeApply->Click();
    EXPECT_EQ(engine->GetBufferLength(), 2200);
    EXPECT_EQ(gSettings->ReadSectionInteger(QStringLiteral("AudioManager"), QStringLiteral("BufferSize"), 0),
              2200);

    window->ShowOptions(panel.tabSoundFX, panel.pageSFX, panel.tabEqualizer);
    ASSERT_TRUE(options->Equalizer.cbEqualizer->Widget()->isVisible());
    const bool on = engine->GetEqualizerEnabled();
    options->Equalizer.cbEqualizer->Box()->click();
    EXPECT_EQ(engine->GetEqualizerEnabled(), !on);
    EXPECT_EQ(window->Settings().FX.UseEqualizer, !on);

    options->SleepTimer.btnToggleSleepTimer->Click();
    EXPECT_EQ(options->SleepTimer.btnToggleSleepTimer->Caption(), QStringLiteral("Stop"));
    options->SleepTimer.btnToggleSleepTimer->Click();
    EXPECT_EQ(options->SleepTimer.btnToggleSleepTimer->Caption(), QStringLiteral("Start"));

    options->Audio.rbSFXGapless->Button()->click();
    options->Equalizer.cbEqualizer->Box()->click();
}

// The Options menu opens the options on the item's page, and the Internet items on their sub-page.
// The start-up opens the chart manager after the pages are made; the charts page then shows its
// choices: a new user's charts start a month ago ("One Month", the fifth item) and the page
// shows the manager's weighting.
TEST_F(FrmImagesOptionsPagesTest, TheChartsPageShowsTheChartManagersChoices)
{
    ASSERT_TRUE(zv::test::pumpUntil([] { return gChartManager != nullptr; }));
    TOptionsPanel& panel = *window->Parts().OptionsPanel();
    window->ShowOptions(panel.tabOptCharts);
    const TChartsPage& charts = window->Parts().OptionsPages()->Charts;
    ASSERT_EQ(std::floor(gChartManager->Now()) - gChartManager->DateEnd, 30.0);
    EXPECT_EQ(charts.rbChartRange->ItemIndex(), 4);
    EXPECT_EQ(charts.rbChartCounting->ItemIndex(), gChartManager->DiscountType);
}

// Opened at its first size, every options page shows whole: each shown control lies inside its
// page, none reaches past the page's right or bottom edge; and each group of radio buttons shows
// one choice.
TEST_F(FrmImagesOptionsPagesTest, EveryOptionsPageShowsWholeAtTheFirstSize)
{
    TOptionsPanel& panel = *window->Parts().OptionsPanel();
    window->ShowOptions();
    QApplication::processEvents();
    std::function<void(vcl::TPageControl*, const QString&)> walk = [&](vcl::TPageControl* pages,
                                                                       const QString& path) {
        for (int i = 0; i < pages->PageCount(); ++i) {
            vcl::TTabSheet* sheet = pages->Pages(i);
            if (!sheet || !pages->Tabs()->isTabVisible(i))
                continue;
            pages->SetActivePageIndex(i);
            QApplication::processEvents();
            QWidget* page = sheet->Widget();
            const QString where = path + QLatin1Char('/') + pages->Tabs()->tabText(i);
            std::map<QWidget*, bool> radioGroups;  // parent -> one of its radio buttons is chosen
            for (QWidget* child : page->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(page) || child->isWindow())
                    continue;
                if (auto* radio = qobject_cast<QRadioButton*>(child))
                    radioGroups[radio->parentWidget()] |= radio->isChecked();
                const QRect r(child->mapTo(page, QPoint(0, 0)), child->size());
                EXPECT_TRUE(page->rect().contains(r))
                    << where.toStdString() << " " << child->objectName().toStdString() << " "
                    << child->metaObject()->className() << " at " << r.x() << "," << r.y() << " " << r.width()
                    << "x" << r.height() << " in " << page->width() << "x" << page->height();
            }
            for (const auto& [group, chosen] : radioGroups)
                EXPECT_TRUE(chosen) << where.toStdString() << " " << group->objectName().toStdString();
        }
    };
    for (vcl::TPageControl* pages : {panel.ctrlOptionsPage, panel.pageKeys, panel.ctrlAlbumArtPages,
                                     panel.pageSFX, panel.pageOptInternet, panel.pageSystem}) {
        // An inner page control shows once its outer page is the active one.
        for (QWidget* outer = pages->Widget()->parentWidget(); outer; outer = outer->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(outer))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->isAncestorOf(pages->Widget()))
                        tabs->setCurrentIndex(i);
        walk(pages, QString::fromLatin1(pages->Name.toLatin1()));
    }
}

TEST_F(FrmImagesOptionsPagesTest, TheOptionsMenuOpensTheOptionsOnItsPage)
{
    TOptionsMenu& menu = *window->Parts().OptionsMenu();
    TOptionsPanel& panel = *window->Parts().OptionsPanel();
    menu.mnOptionsSoundFX->Click();
    ASSERT_TRUE(window->Parts().OptionsHost()->Showing());
    EXPECT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabSoundFX);
    menu.mnOptionsProxy->Click();
    EXPECT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabOptInternet);
    EXPECT_EQ(panel.pageOptInternet->ActivePage(), panel.tabOptInternetProxy);
    menu.mnOptionsSettings->Click();
    EXPECT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabOptInternet) << "on the page it shows";
}

}  // namespace
