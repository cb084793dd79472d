// The options opened from the real theater window on an X server of its own: the test program
// runs itself again there (Qt on the server), the window shows the options on the Audio page's
// equalizer, and the server's pixels of the options window are compared with what the window
// drew of its panel, whose chosen pages the panel reports. Then a click of the pointer (xdotool)
// on an equalizer bar moves it: the window's settings take the bar's new position, and the
// server shows the window's new drawing. The server's pictures are kept in the build folder
// (options-on-xvfb*.png) for a person to look at.
//
// Two more runs go the user's way from F10: on the "Colors" page the scheme "Jungle" is chosen
// from the list, and the server's pixels of the theater's background are followed through the
// fade (at least one frame between the two schemes, then Jungle's main colour); and on the
// "Audio" page a sleep timer of one minute set to "Pause" is started with the pointer, and at
// its minute on the replaceable clock the playing song pauses and the window shows it.

#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/equalizer_page.h"
#include "theater/window/options/pages.h"
#include "theater/window/options/panel.h"

#include "audio/audio_manager.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xdotool_moves.h"
#include "tests/support/xvfb.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/base/colors.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/color_scheme_file.h"
#include "theater/window/options/color_scheme_page.h"
#include "theater/window/options/sleep_timer_page.h"
#include "theater/window/playback/sleep_timer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kChildVariable[] = "ZV_OPTIONS_ON_XVFB";

// The options window's client area as the X server shows it.
QImage shownByServer(TfrmThOptions& host)
{
    const QWidget& window = *host.Widget();
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    return window.screen()->grabWindow(0, at.x(), at.y(), window.width(), window.height()).toImage();
}

// What the window drew of the options host equals what the server shows, once it does; both
// pictures kept under the name.
bool serverShowsWhatWasDrawn(TfrmThOptions& host, const char* name)
{
    QImage drawn;
    QImage shown;
    const bool same = zv::test::pumpUntil(
        [&] {
            if (!host.Widget()->isVisible())
                return false;
            drawn = host.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            shown = shownByServer(host).convertToFormat(QImage::Format_RGB32);
            return !drawn.isNull() && drawn.size() == shown.size() && drawn == shown;
        },
        30000);
    shown.save(zv::test::buildPath((std::string(name) + ".png").c_str()));
    drawn.save(zv::test::buildPath((std::string(name) + "-drawn.png").c_str()));
    return same;
}

// xdotool on this process's server (DISPLAY), as a user's pointer.
bool xdotool(const QStringList& arguments)
{
    return zv::test::RunXdotoolHere(arguments);
}

bool clickAt(const QWidget& widget, QPoint inside)
{
    const QPoint at = widget.mapToGlobal(inside);
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                    QString::number(at.y())})
        && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool clickMiddle(const QWidget& widget)
{
    return clickAt(widget, widget.rect().center());
}

// A click on the sheet's tab of its page control, then the sheet shows. A tab beyond the bar's
// end is first brought into sight with the bar's scroll arrow, as a user brings it.
bool clickTab(vcl::TTabSheet& sheet)
{
    const QTabWidget& tabs = *sheet.PageControl()->Tabs();
    const QTabBar& bar = *tabs.tabBar();
    const int index = tabs.indexOf(sheet.Widget());
    const auto arrows = [&] { return bar.findChildren<QToolButton*>(); };
    const auto inSight = [&] {
        int end = bar.width();
        for (const QToolButton* arrow : arrows())
            if (arrow->isVisible())
                end = std::min(end, arrow->x());
        return bar.tabRect(index).center().x() < end;
    };
    for (int i = 0; i < tabs.count() && !inSight(); ++i) {
        const QToolButton* right = nullptr;
        for (const QToolButton* arrow : arrows())
            if (arrow->isVisible() && arrow->arrowType() == Qt::RightArrow)
                right = arrow;
        const QRect before = bar.tabRect(index);
        if (!right || !right->isEnabled() || !clickMiddle(*right)
            || !zv::test::pumpUntil([&] { return bar.tabRect(index) != before; }, 30000))
            return false;
    }
    return inSight() && clickAt(bar, bar.tabRect(index).center())
        && zv::test::pumpUntil([&] { return sheet.Widget()->isVisible(); }, 30000);
}

// The theater focused and F10 pressed: the options show.
bool pressF10(TFrmImages& window)
{
    const QString id = QString::number(window.Widget()->winId());
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
        && xdotool({QStringLiteral("key"), QStringLiteral("F10")})
        && zv::test::pumpUntil(
               [&] {
                   return window.Parts().OptionsHost()->Showing()
                       && window.Parts().OptionsHost()->Widget()->isVisible();
               },
               30000);
}

// The pixel the X server shows at a point of the widget.
QRgb serverPixel(const QWidget& widget, QPoint inside)
{
    const QPoint at = widget.mapToGlobal(inside);
    return widget.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) | 0xFF000000u;
}

// Each channel of `pixel` lies between those of `a` and `b`, and the pixel is neither.
bool liesBetween(QRgb pixel, QRgb a, QRgb b)
{
    const auto within = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return within(qRed(pixel), qRed(a), qRed(b)) && within(qGreen(pixel), qGreen(a), qGreen(b))
        && within(qBlue(pixel), qBlue(a), qBlue(b)) && pixel != (a | 0xFF000000u)
        && pixel != (b | 0xFF000000u);
}

// A point of the drawing whose square of 9 x 9 pixels around it is all `color`, away from
// `avoid` (global coordinates); (-1, -1) when there is none.
QPoint plainSpot(const QImage& drawn, const QWidget& widget, QRgb color, const QRect& avoid)
{
    const auto plain = [&](int cx, int cy) {
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                if ((drawn.pixel(x, y) | 0xFF000000u) != (color | 0xFF000000u))
                    return false;
        return true;
    };
    for (int y = 8; y + 8 < drawn.height(); y += 8)
        for (int x = 8; x + 8 < drawn.width(); x += 8)
            if (!avoid.adjusted(-8, -8, 8, 8).contains(widget.mapToGlobal(QPoint(x, y))) && plain(x, y))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// The theater's window as the server shows it, kept in the build folder.
void keepServerPicture(const QWidget& window, const char* name)
{
    const QPoint at = window.mapToGlobal(QPoint(0, 0));
    window.screen()
        ->grabWindow(0, at.x(), at.y(), window.width(), window.height())
        .save(zv::test::buildPath(name));
}

// In the process on the server: the window, its options and the two pictures.
void showOptionsOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    TFrmImages window(QStringList {QStringLiteral("/Theater")});
    window.Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.FirstShowDone(); }, 60000));
    TOptionsPanel& panel = *window.Parts().OptionsPanel();
    TfrmThOptions& host = *window.Parts().OptionsHost();

    window.ShowOptions(QStringLiteral("tabSoundFX"), QStringLiteral("tabEqualizer"));
    ASSERT_EQ(panel.ctrlOptionsPage->ActivePage(), panel.tabSoundFX);
    ASSERT_EQ(panel.pageSFX->ActivePage(), panel.tabEqualizer);
    // What the window drew of its options, against what the server shows, once it shows it.
    EXPECT_TRUE(serverShowsWhatWasDrawn(host, "options-on-xvfb"))
        << "the X server shows other pixels than the options window drew";

    // The chosen pages are the ones on the screen: each one's widget shows, the others' do not.
    EXPECT_TRUE(panel.tabEqualizer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabSleepTimer->Widget()->isVisible());
    EXPECT_FALSE(panel.tabGUI->Widget()->isVisible());
    const QRect options(host.Widget()->mapToGlobal(QPoint(0, 0)), host.Widget()->size());
    const QRect theater(window.Widget()->mapToGlobal(QPoint(0, 0)), window.Widget()->size());
    EXPECT_LE(std::abs(options.center().x() - theater.center().x()), 1) << "centred on the theater";
    EXPECT_LE(std::abs(options.center().y() - theater.center().y()), 1) << "centred on the theater";

    // The bars move only with the equalizer on: a click on its box switches it on in the engine.
    TEqualizerPage& equalizer = window.Parts().OptionsPages()->Equalizer;
    if (!equalizer.cbEqualizer->Checked()) {
        const QWidget& box = *equalizer.cbEqualizer->Widget();
        ASSERT_TRUE(clickAt(box, QPoint(8, box.height() / 2))) << "xdotool is needed";
        ASSERT_TRUE(zv::test::pumpUntil([&] { return equalizer.cbEqualizer->Checked(); }, 30000));
    }
    EXPECT_TRUE(gAudioManager.load()->GetEqualizerEnabled());
    EXPECT_TRUE(window.Settings().FX.UseEqualizer);

    // A click on the fifth band's bar, away from its handle, moves it a page: the settings take
    // the new position and the server shows the window's new drawing.
    vcl::TTrackBar& bar = *equalizer.tbEQ[4];
    const int before = bar.Position();
    const QWidget& slider = *bar.Widget();
    ASSERT_TRUE(clickAt(slider, QPoint(slider.width() / 2, slider.height() - 6)));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return bar.Position() != before; }, 30000))
        << "the click did not move the bar";
    EXPECT_EQ(window.Settings().FX.EQ[4], bar.Position());
    EXPECT_TRUE(serverShowsWhatWasDrawn(host, "options-on-xvfb-moved"))
        << "after the click the X server shows other pixels than the options window drew";
    window.FormClose();
}

// The theater made on the server, shown and started.
std::unique_ptr<TFrmImages> startTheater()
{
    auto window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    window->Show();
    EXPECT_TRUE(zv::test::pumpUntil([&] { return window->FirstShowDone(); }, 60000));
    return window;
}

// F10 opens the options; on "Colors" the scheme "Jungle" is chosen from the list as a user
// does (the list opened with a click, the entry taken with the keys). The server's pixels at a
// spot of the theater's background go from the old main colour through at least one frame
// between the two to Jungle's main colour.
void fadeToJungleOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;
    // The standard schemes as the program folder holds them once installed.
    const QString installed = JoinPath(gGraphicsDir, QStringLiteral("Colors"));
    QDir().mkpath(installed);
    const QDir shipped(zv::test::sourcePath("resources/graphics/Colors"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.mtc")}, QDir::Files)) {
        QFile::remove(installed + QLatin1Char('/') + name);
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), installed + QLatin1Char('/') + name));
    }
    const std::unique_ptr<TFrmImages> theater = startTheater();
    TFrmImages& window = *theater;
    ASSERT_TRUE(window.FirstShowDone());
    ASSERT_NE(gColorManager, nullptr);
    TColorManager& colors = *gColorManager;
    const int jungle = colors.IndexOfScheme(QStringLiteral("Jungle"));
    ASSERT_GT(jungle, 0) << "the standard schemes are in the program folder";
    ASSERT_NE(colors.CurrentIndex(), jungle);
    const QRgb from = vcl::ToQColor(colors.Elements()[clrMain].Fill).rgb();
    const QRgb to = vcl::ToQColor(ElementsOfScheme(colors.SchemeValues(jungle))[clrMain].Fill).rgb();
    ASSERT_NE(from, to);

    ASSERT_TRUE(pressF10(window)) << "F10 did not open the options";
    const QWidget& options = *window.Parts().OptionsHost()->Widget();
    const QWidget& surface = window.Surface();
    const QPoint spot = plainSpot(window.Surface().Front(), surface, from,
                                  QRect(options.mapToGlobal(QPoint(0, 0)), options.size()));
    ASSERT_GE(spot.x(), 0) << "no spot of the theater shows its main colour";
    ASSERT_TRUE(
        zv::test::pumpUntil([&] { return serverPixel(surface, spot) == (from | 0xFF000000u); }, 30000))
        << "the server does not show the theater's main colour where it drew it";

    TOptionsPanel& panel = *window.Parts().OptionsPanel();
    ASSERT_TRUE(clickTab(*panel.tabColors)) << "the Colors tab";
    QComboBox& list = *window.Parts().ColorSchemePage()->cbColorsSchemes->Combo();
    ASSERT_TRUE(clickMiddle(list));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return list.view()->isVisible(); }, 30000))
        << "the list did not open";
    QStringList keys {QStringLiteral("key"), QStringLiteral("Home")};
    for (int i = 0; i < jungle; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    ASSERT_TRUE(xdotool(keys));

    // Followed on the server until it shows Jungle's colour with the fade over.
    bool between = false;
    QRgb shown = from;
    const bool reached = zv::test::pumpUntil(
        [&] {
            shown = serverPixel(surface, spot);
            between = between || liesBetween(shown, from, to);
            return shown == (to | 0xFF000000u) && !colors.Fading();
        },
        30000);
    keepServerPicture(*window.Widget(), "options-fade-jungle.png");
    EXPECT_TRUE(reached) << "the server shows " << std::hex << shown << ", Jungle's main colour is " << to;
    EXPECT_TRUE(between) << "no frame between the two schemes was shown";
    EXPECT_EQ(colors.CurrentIndex(), jungle);
    EXPECT_EQ(QColor(window.Surface().Front().pixel(spot)).rgb(), to | 0xFF000000u) << "what the window drew";
    // The page names the scheme in use once the fade is over.
    EXPECT_TRUE(zv::test::pumpUntil([&] { return list.currentText() == QStringLiteral("Jungle"); }, 30000))
        << "the list shows " << list.currentText().toStdString();
    window.FormClose();
}

// A song of 90 seconds plays; F10, the "Audio" page and its sleep timer sheet; "Pause" and one
// minute chosen and "Start" clicked with the pointer, the clock then the test's. At 59 seconds
// the song still plays; at the minute it pauses, the button says "Start" again and the server
// shows the options as the window drew them.
void sleepTimerOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/sleep-timer-music");
    QDir(root).removeRecursively();
    QFile::remove(TAlbumDiskCache::DefaultPath());
    QDir().mkpath(root + QStringLiteral("/Amber - First"));
    zv::test::writeAll(root + QStringLiteral("/Amber - First/01 One.wav"), zv::test::toneWav(90 * 44100));
    gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);

    const std::unique_ptr<TFrmImages> theater = startTheater();
    TFrmImages& window = *theater;
    ASSERT_TRUE(window.FirstShowDone());
    const int scans = window.ScanMerge()->FinishedCount();
    ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.ScanMerge()->FinishedCount() > scans; }, 60000));
    ASSERT_GT(window.ShownAlbums().Members->Count(), 0);
    window.PreviewAlbum(nullptr, window.ShownAlbums().Members->GetAlbum(0), -1);
    window.Play();
    TAudioManager& engine = *gAudioManager.load();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return engine.IsPlaying(); }, 30000));

    ASSERT_TRUE(pressF10(window)) << "F10 did not open the options";
    TOptionsPanel& panel = *window.Parts().OptionsPanel();
    ASSERT_TRUE(clickTab(*panel.tabSoundFX)) << "the Audio tab";
    ASSERT_TRUE(clickTab(*panel.tabSleepTimer)) << "the sleep timer sheet";
    TSleepTimerPage& page = window.Parts().OptionsPages()->SleepTimer;
    ASSERT_TRUE(clickMiddle(*page.rbSleepAction[0]->Widget()));
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return window.Settings().SleepTimer.Mode == int(TSleepAction::Pause); }, 30000));
    const QWidget& minutes = *page.spSuspendTimeout->Widget();
    ASSERT_TRUE(clickMiddle(minutes));
    ASSERT_TRUE(xdotool(
        {QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("Tab")}));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.Settings().SleepTimer.SuspendTimeout == 1; }, 30000))
        << "the minutes";

    vcl::FakeClock clock(1000000);
    TSleepTimer& timer = window.Parts().SleepTimer();
    ASSERT_TRUE(clickMiddle(*page.btnToggleSleepTimer->Widget()));
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return page.btnToggleSleepTimer->Caption() == QStringLiteral("Stop"); }, 30000))
        << "the click did not start the timer";
    ASSERT_TRUE(timer.Running());
    clock.Advance(59000);
    EXPECT_FALSE(engine.IsPaused()) << "paused before its minute";
    EXPECT_FALSE(page.lblSleepRemainingTime->Caption().isEmpty()) << "the time left shows";
    clock.Advance(1000);
    EXPECT_TRUE(zv::test::pumpUntil([&] { return engine.IsPaused(); }, 30000)) << "the song did not pause";
    EXPECT_FALSE(timer.Running());
    EXPECT_EQ(page.btnToggleSleepTimer->Caption(), QStringLiteral("Start"));
    // Running out, the timer also takes the options window away.
    EXPECT_TRUE(zv::test::pumpUntil([&] { return !window.Parts().OptionsHost()->Showing(); }, 30000))
        << "the options window stayed after the minute";
    keepServerPicture(*window.Widget(), "options-sleep-timer-theater.png");
    window.FormClose();
    QDir(root).removeRecursively();
}

// F10 opens the options; a click on a tab, then an arrow key moves to the next page the bar
// shows, in the outer bar and in a page's inner one, past a page whose tab is hidden.
void arrowKeysOnTheTabBarOnTheServer()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;
    const std::unique_ptr<TFrmImages> theater = startTheater();
    TFrmImages& window = *theater;
    ASSERT_TRUE(pressF10(window)) << "F10 did not open the options";
    TOptionsPanel& panel = *window.Parts().OptionsPanel();
    const QString host = QString::number(window.Parts().OptionsHost()->Widget()->winId());
    // The page holding an inner bar is opened first.
    const struct {
        vcl::TTabSheet* page;
        vcl::TTabSheet* clicked;
        const char* key;
        vcl::TTabSheet* shown;
    } cases[] = {
        {nullptr, panel.tabGUI, "Right", panel.tabKeys},
        {nullptr, panel.tabAlbumArt, "Left", panel.tabKeys},
        {nullptr, panel.tabImageCache, "Right", panel.tabColors},  // "Names" has no tab
        {panel.tabSoundFX, panel.tabSFXPlayback, "Right", panel.tabEqualizer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked->Name.toStdString() + " " + c.key);
        // The options window is the active one, as a window manager makes the clicked window.
        ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), host}));
        if (c.page)
            ASSERT_TRUE(clickTab(*c.page));
        ASSERT_TRUE(clickTab(*c.clicked));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(c.key)}));
        vcl::TPageControl& pages = *c.shown->PageControl();
        EXPECT_TRUE(zv::test::pumpUntil([&] { return pages.ActivePage() == c.shown; }, 30000))
            << "the bar shows " << (pages.ActivePage() ? pages.ActivePage()->Name.toStdString() : "nothing");
    }
    window.FormClose();
}

// Runs this test again in a process on an X server of its own, where it does its part.
void runOnTheServer()
{
    zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 120000);
}

TEST(FrmImagesOptionsOnXvfb, TheOptionsWindowShowsTheChosenPageAsTheWindowDrewIt)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        showOptionsOnTheServer();
    else
        runOnTheServer();
}

TEST(FrmImagesOptionsOnXvfb, F10AndTheSchemeJungleFadeTheWindowToJunglesColoursThroughAFrameBetween)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        fadeToJungleOnTheServer();
    else
        runOnTheServer();
}

TEST(FrmImagesOptionsOnXvfb, AfterAClickOnATabTheArrowKeysMoveBetweenThePages)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        arrowKeysOnTheTabBarOnTheServer();
    else
        runOnTheServer();
}

TEST(FrmImagesOptionsOnXvfb, ASleepTimerOfOneMinuteStartedWithThePointerPausesThePlayingSong)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        sleepTimerOnTheServer();
    else
        runOnTheServer();
}

}  // namespace
