// The mini player's own colours, offscreen: "Use main window colors" switches the strip between
// the scheme's colours and its own, each "Colors" item previews the dialog's colour on the strip
// while the dialog is open, OK keeps it (and the closing stores it for the next mini player) and
// Cancel takes back the colour the strip had. Every check compares a pixel of the strip's
// off-screen picture with the colour the settings or the scheme say it is painted in.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/views/list_metrics.h"
#include "theater/window/base/colors.h"
#include "theater/window/frm_images/mini_player_form.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/top_menu_bar.h"
#include "theater/window/menus/top_menu_commands.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::test::pumpUntil;

const QString kMiniSection = QStringLiteral("MiniPlayer");
// Plain colours that no scheme element has, so a pixel in one of them was painted in it.
constexpr vcl::TColor kOwnFont = 0x0000FF;
constexpr vcl::TColor kOwnHeader = 0x00FF00;
constexpr vcl::TColor kOwnControls = 0xFF0000;

class FrmImagesMiniColorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        gSettings->WriteSectionBool(kMiniSection, QStringLiteral("UseMainColors"), true);
        gSettings->WriteSectionInteger(kMiniSection, QStringLiteral("FontColor"), int(kOwnFont));
        gSettings->WriteSectionInteger(kMiniSection, QStringLiteral("HeaderColor"), int(kOwnHeader));
        gSettings->WriteSectionInteger(kMiniSection, QStringLiteral("ControlsColor"), int(kOwnControls));
    }
    void TearDown() override
    {
        mini.reset();
        gSettings->WriteSectionBool(kMiniSection, QStringLiteral("UseMainColors"), true);
    }

    // A new mini player, shown.
    TFrmImages& open()
    {
        mini = std::make_unique<TfrmMiniPlayer>(QStringList {QStringLiteral("/MiniPlayer")});
        mini->Show();
        EXPECT_TRUE(pumpUntil([this] { return mini->FirstShowDone(); }));
        return *mini;
    }
    // Opens the strip's options menu as its square does and chooses the item.
    void choose(const char* item)
    {
        prompt.PopupAnswers.push_back(QLatin1String(item));
        mini->TopMenuCommand(TopMenu::kSkins,
                             MiniTopBarLayout(mini->ClientWidth(), gLineHeight, false, true).Options);
    }

    QRgb pixel(int x, int y) const { return mini->Offscreen.Image().pixel(x, y) | 0xFF000000u; }
    static QRgb rgb(vcl::TColor color) { return vcl::ToQColor(color).rgb() | 0xFF000000u; }
    // The options square of the top line.
    QRgb optionsMark() const
    {
        const vcl::TRect mark = MiniTopBarLayout(mini->ClientWidth(), gLineHeight, false, true).OptionsMark;
        return pixel((mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
    }
    // The top line between the triangle and the drag area, where nothing but its fill lies.
    QRgb topLine() const { return pixel(40, gLineHeight / 2); }
    // Some pixel of the play bar (below the top line) is exactly the colour.
    bool playBarHas(vcl::TColor color) const
    {
        const QImage& image = mini->Offscreen.Image();
        for (int y = gLineHeight; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) == rgb(color))
                    return true;
        return false;
    }
    const TColorElements& scheme() const { return mini->Settings().Colors; }

    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TFrmImages> mini;
};

TEST_F(FrmImagesMiniColorsTest, UseMainWindowColorsSwitchesTheStripBetweenTheSchemeAndItsOwnColours)
{
    TFrmImages& window = open();
    vcl::TMenuItem* useMain
        = window.Parts().Menus()->mnSkins->Items()->FindByName(QStringLiteral("mnMiniPlayerUseMainColors"));
    vcl::TMenuItem* colors
        = window.Parts().Menus()->mnSkins->Items()->FindByName(QStringLiteral("mnMiniColors"));
    ASSERT_NE(useMain, nullptr);
    ASSERT_NE(colors, nullptr);
    const auto showsScheme = [&] {
        EXPECT_EQ(optionsMark(), rgb(scheme()[clrTopMenuBar].Text));
        EXPECT_EQ(topLine(), rgb(scheme()[clrTopMenuBar].Fill));
        EXPECT_FALSE(playBarHas(kOwnControls));
    };
    {
        SCOPED_TRACE("the scheme's colours at the start");
        showsScheme();
    }

    choose("mnMiniPlayerUseMainColors");
    EXPECT_FALSE(window.Settings().MiniPlayer.UseMainColors);
    {
        SCOPED_TRACE("its own colours: the top line unfilled, its marks in the header colour");
        EXPECT_EQ(optionsMark(), rgb(kOwnHeader));
        EXPECT_EQ(topLine(), rgb(scheme()[clrMain].Fill));
        EXPECT_TRUE(playBarHas(kOwnControls));
    }
    prompt.PopupAnswers.push_back(QString());
    window.TopMenuCommand(TopMenu::kSkins, vcl::TRect());
    EXPECT_FALSE(useMain->Checked());
    EXPECT_TRUE(colors->Enabled()) << "the colours are chosen while the strip shows them";

    choose("mnMiniPlayerUseMainColors");
    EXPECT_TRUE(window.Settings().MiniPlayer.UseMainColors);
    {
        SCOPED_TRACE("the scheme's colours again");
        showsScheme();
    }
    prompt.PopupAnswers.push_back(QString());
    window.TopMenuCommand(TopMenu::kSkins, vcl::TRect());
    EXPECT_TRUE(useMain->Checked());
    EXPECT_FALSE(colors->Enabled());
}

// Each item previews on the strip while the dialog is open, with the strip fully opaque and its
// mouse-over check resting; OK keeps the colour, Cancel brings back the one it had.
TEST_F(FrmImagesMiniColorsTest, EachColourItemPreviewsOnTheStripAndOkKeepsItWhileCancelRestoresIt)
{
    const auto field = [](TFrmImages& w, const char* item) -> vcl::TColor& {
        auto& own = w.Settings().MiniPlayer;
        const QLatin1String name(item);
        return name == QLatin1String("mnMiniColorFont")  ? own.FontColor
            : name == QLatin1String("mnMiniColorHeader") ? own.HeaderColor
                                                         : own.ControlsColor;
    };
    // The colour shown on the strip where the item's colour is painted. The text colour has no
    // pixel to look at while no theater sends the strip a song (its text row stays empty), so
    // for "Font..." the colour the strip paints with is followed in its settings.
    const auto shows = [this, &field](const char* item, vcl::TColor color) {
        const QLatin1String name(item);
        if (name == QLatin1String("mnMiniColorFont"))
            return field(*mini, item) == color;
        return name == QLatin1String("mnMiniColorHeader") ? optionsMark() == rgb(color) : playBarHas(color);
    };
    gSettings->WriteSectionBool(kMiniSection, QStringLiteral("UseMainColors"), false);
    TFrmImages& window = open();
    TDisplayModes& modes = window.Parts().Modes();
    constexpr vcl::TColor kOwnPreview = 0x00FFFF;
    constexpr vcl::TColor kOwnChosen = 0xFF00FF;
    for (const char* item : {"mnMiniColorFont", "mnMiniColorHeader", "mnMiniColorControls"}) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(item) + (ok ? " OK" : " Cancel"));
            vcl::TColor& edited = field(window, item);
            const vcl::TColor start = edited;
            ASSERT_TRUE(shows(item, start));
            // Faded out as the strip is after the mouse left it.
            modes.FadeWindowOut(1, 128);
            ASSERT_TRUE(pumpUntil([&] { return modes.WindowAlpha == 128 && modes.FadeDirection() == 0; }));

            bool previewed = false;
            prompt.OnColorChanged = [&](vcl::TColor) {
                previewed = shows(item, kOwnPreview) && !shows(item, start);
                EXPECT_EQ(modes.WindowAlpha, 255) << "the strip is opaque under the dialog";
                EXPECT_FALSE(modes.tmMouseOver->Enabled()) << "no fade under the dialog";
            };
            prompt.ColorChanges.push_back({kOwnPreview});
            if (ok)
                prompt.ColorAnswers.push_back(kOwnChosen);
            const std::size_t asked = prompt.Asked().size();
            choose(item);
            prompt.OnColorChanged = nullptr;
            ASSERT_EQ(prompt.Asked().size(), asked + 2) << "the menu and the colour dialog";
            EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("color"));
            EXPECT_EQ(prompt.Asked().back().flags, start) << "the dialog starts with the strip's colour";
            EXPECT_TRUE(previewed) << "the dialog's colour was not drawn on the strip";
            const vcl::TColor kept = ok ? kOwnChosen : start;
            EXPECT_EQ(edited, kept);
            EXPECT_TRUE(shows(item, kept));
            EXPECT_FALSE(shows(item, kOwnPreview)) << "the preview stayed";
            EXPECT_TRUE(modes.tmMouseOver->Enabled()) << "the mouse-over check runs again";
            edited = start;
            window.RedrawScreen(TTheaterViewServices::kRedrawNormal);
        }
    }
}

// A colour chosen with OK is written when the mini player closes and painted by the next one.
TEST_F(FrmImagesMiniColorsTest, AChosenColourIsStoredAtTheCloseAndShownByTheNextMiniPlayer)
{
    gSettings->WriteSectionBool(kMiniSection, QStringLiteral("UseMainColors"), false);
    open();
    constexpr vcl::TColor kOwnChosen = 0x80FF40;
    prompt.ColorAnswers.push_back(kOwnChosen);
    choose("mnMiniColorHeader");
    ASSERT_EQ(optionsMark(), rgb(kOwnChosen));
    mini.reset();
    EXPECT_EQ(gSettings->ReadSectionInteger(kMiniSection, QStringLiteral("HeaderColor"), -1),
              int(kOwnChosen));

    TFrmImages& next = open();
    EXPECT_EQ(next.Settings().MiniPlayer.HeaderColor, kOwnChosen);
    EXPECT_EQ(optionsMark(), rgb(kOwnChosen));
}

}  // namespace
