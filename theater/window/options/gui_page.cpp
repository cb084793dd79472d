/*
 * Builds the font and window controls, fills them from the settings and turns each change into a
 * settings update, in most cases followed by a call that tells the host what to redraw. The
 * handlers are attached after the controls are filled, and loading_ keeps later changes made by
 * the code itself from being taken for the user's. Most handlers also wait until the host reports
 * its first show done. Font and line-height changes are written through the host before it is
 * notified, whereas the frame, wheel and tray choices are just left in the settings.
 */
#include "theater/window/options/gui_page.h"

#include "platform/vcl/font_dialog.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

#include <algorithm>

using vcl::Bounds;

namespace {

// Uses the same conversion that fills the font dialog, so the size box and the dialog start from
// the same number.
int pointSize(const QFont& font)
{
    return vcl::FromQFont(font).Size;
}

// Takes the font by value, so the caller's font stays as it was; family, weight and style are
// kept.
QFont withPointSize(QFont font, int size)
{
    font.setPointSize(size);
    return font;
}

}  // namespace

TGuiPage::TGuiPage(vcl::TWinControl* parent, TGuiPageHost& host, TTheaterSettings& settings)
    : host_(host), settings_(settings)
{
    auto* fonts = MakeOptionControl<vcl::TGroupBox>(parent, "gbGUIFonts", Bounds(8, 8, 470, 150),
                                                    QStringLiteral("Fonts"));
    btnGUIChangeMainFont = MakeOptionControl<vcl::TButton>(
        fonts, "btnGUIChangeMainFont", Bounds(12, 22, 190, 26), QStringLiteral("Change Main Font..."));
    MakeOptionControl<vcl::TLabel>(fonts, "", Bounds(216, 26, 40, 18), QStringLiteral("Size:"));
    eFontSize = MakeOptionControl<vcl::TSpinEdit>(fonts, "eFontSize", Bounds(260, 22, 60, 24));
    eFontSize->SetRange(kMainFontMinSize, kMainFontMaxSize);
    btnGUIChangeEmptyCDFont = MakeOptionControl<vcl::TButton>(
        fonts, "btnGUIChangeEmptyCDFont", Bounds(12, 56, 190, 26), QStringLiteral("Change empty CD Font..."));
    cbEmptyCDFontItalic = MakeOptionControl<vcl::TCheckBox>(
        fonts, "cbEmptyCDFontItalic", Bounds(216, 58, 240, 22), QStringLiteral("Album Name in italic style"));
    MakeOptionControl<vcl::TLabel>(fonts, "", Bounds(12, 96, 120, 18), QStringLiteral("Extra line height"));
    spTextHeightPlus = MakeOptionControl<vcl::TSpinEdit>(fonts, "spTextHeightPlus", Bounds(140, 92, 60, 24));
    spTextHeightPlus->SetRange(-4, 4);

    auto* frame = MakeOptionControl<vcl::TGroupBox>(parent, "gbGUIFrame", Bounds(8, 166, 470, 130),
                                                    QStringLiteral("Window"));
    cbMainMenuStandardColor
        = MakeOptionControl<vcl::TCheckBox>(frame, "cbMainMenuStandardColor", Bounds(12, 20, 440, 22),
                                            QStringLiteral("Standard windows application frame"));
    cbMainMenuInTitleBar
        = MakeOptionControl<vcl::TCheckBox>(frame, "cbMainMenuInTitleBar", Bounds(12, 44, 440, 22),
                                            QStringLiteral("Display main menu in title bar"));
    cbReverseWheel = MakeOptionControl<vcl::TCheckBox>(frame, "cbReverseWheel", Bounds(12, 68, 440, 22),
                                                       QStringLiteral("Reverse mouse wheel"));
    cbDblClickTray = MakeOptionControl<vcl::TCheckBox>(frame, "cbDblClickTray", Bounds(12, 92, 440, 22),
                                                       QStringLiteral("Double click on tray icon"));
    // One dialog serves both font buttons, which is why the click handler sets its limits on each
    // use.
    dlgLyricsFont = new vcl::TFontDialog(parent);
    dlgLyricsFont->Name = QStringLiteral("dlgLyricsFont");

    loading_ = true;
    eFontSize->SetValue(pointSize(settings_.Gui.MainFont));
    cbEmptyCDFontItalic->SetChecked(settings_.Gui.DummyFontItalic);
    spTextHeightPlus->SetValue(settings_.Gui.TextHeightPlus);
    cbMainMenuStandardColor->SetChecked(settings_.UiTheater.StandardFrame);
    cbMainMenuInTitleBar->SetChecked(settings_.UiTheater.TitleBarMenu);
    // The title-bar menu can't be chosen with the standard frame. The box is greyed but keeps its
    // check mark, so the choice returns when the standard frame is switched off.
    cbMainMenuInTitleBar->SetEnabled(!settings_.UiTheater.StandardFrame);
    cbReverseWheel->SetChecked(settings_.UiTheater.ReverseWheel);
    cbDblClickTray->SetChecked(settings_.UiTheater.DblClickTray);
    loading_ = false;

    btnGUIChangeMainFont->OnClick
        = [this](vcl::TComponent*) { btnGUIChangeMainFontClick(btnGUIChangeMainFont); };
    btnGUIChangeEmptyCDFont->OnClick
        = [this](vcl::TComponent*) { btnGUIChangeMainFontClick(btnGUIChangeEmptyCDFont); };
    eFontSize->OnChange = [this](vcl::TComponent*) { eFontSizeChange(); };
    cbEmptyCDFontItalic->OnClick = [this](vcl::TComponent*) { cbEmptyCDFontItalicClick(); };
    spTextHeightPlus->OnChange = [this](vcl::TComponent*) { spTextHeightPlusChange(); };
    cbMainMenuInTitleBar->OnClick = [this](vcl::TComponent*) { cbMainMenuInTitleBarClick(); };
    cbMainMenuStandardColor->OnClick = [this](vcl::TComponent*) { cbMainMenuInTitleBarClick(); };
    cbReverseWheel->OnClick
        = [this](vcl::TComponent*) { settings_.UiTheater.ReverseWheel = cbReverseWheel->Checked(); };
    cbDblClickTray->OnClick
        = [this](vcl::TComponent*) { settings_.UiTheater.DblClickTray = cbDblClickTray->Checked(); };
}

// Both font buttons end here and the sender tells them apart. The main font may vary in size,
// while the empty-cover font has equal lower and upper limits and so a fixed size.
void TGuiPage::btnGUIChangeMainFontClick(vcl::TButton* sender)
{
    if (!host_.FirstShowDone())
        return;
    const bool mainFont = sender == btnGUIChangeMainFont;
    dlgLyricsFont->LimitSize = true;
    dlgLyricsFont->MinFontSize = mainFont ? 6 : kEmptyCoverFontSize;
    dlgLyricsFont->MaxFontSize = mainFont ? kMainFontMaxSize : kEmptyCoverFontSize;
    dlgLyricsFont->Font = vcl::FromQFont(mainFont ? settings_.Gui.MainFont : settings_.Gui.DummyFont);
    const bool chosen = dlgLyricsFont->Execute();
    // Copied before the limits are reset. The reset in turn stands before the test for a cancelled
    // dialog, so that it happens on either way out.
    const vcl::TFont font = dlgLyricsFont->Font;
    // The dialog is shared: the next user starts without these limits.
    dlgLyricsFont->LimitSize = false;
    dlgLyricsFont->MinFontSize = dlgLyricsFont->MaxFontSize = 0;
    if (!chosen)
        return;
    if (mainFont) {
        // The font must be stored before setMainFontSize(), which takes the stored font and
        // changes its size. The clamp brings a size from the dialog into the range of the size
        // box, and that method also does the writing and notifying, hence the return.
        settings_.Gui.MainFont = font.ToQFont();
        setMainFontSize(std::clamp(font.Size, kMainFontMinSize, kMainFontMaxSize));
        return;
    }
    // The size is forced again whatever the dialog returned, so the stored font always has
    // kEmptyCoverFontSize.
    settings_.Gui.DummyFont = withPointSize(font.ToQFont(), kEmptyCoverFontSize);
    host_.WriteGuiOptions();
    host_.EmptyCoverFontChanged();
}

void TGuiPage::eFontSizeChange()
{
    if (loading_ || !host_.FirstShowDone())
        return;
    setMainFontSize(eFontSize->Value());
}

// The common end of both ways to change the size, the box and the dialog. It expects a size within
// the box's range, since it stores the number as given.
void TGuiPage::setMainFontSize(int size)
{
    settings_.Gui.MainFont = withPointSize(settings_.Gui.MainFont, size);
    // Without the flag, setting the box could call eFontSizeChange(), which would come back here
    // and write and notify a second time.
    loading_ = true;  // the box shows the size without running its handler
    eFontSize->SetValue(size);
    loading_ = false;
    host_.WriteGuiOptions();
    host_.MainFontChanged();
}

void TGuiPage::cbEmptyCDFontItalicClick()
{
    if (loading_)
        return;
    // Stored even before the first show; just the writing and the redraw are held back until then.
    // The other font handlers store nothing that early.
    settings_.Gui.DummyFontItalic = cbEmptyCDFontItalic->Checked();
    if (!host_.FirstShowDone())
        return;
    host_.WriteGuiOptions();
    host_.EmptyCoverFontChanged();
}

void TGuiPage::spTextHeightPlusChange()
{
    if (loading_ || !host_.FirstShowDone())
        return;
    settings_.Gui.TextHeightPlus = spTextHeightPlus->Value();
    host_.WriteGuiOptions();
    host_.LineHeightChanged();
}

// Handles both frame boxes and reads both, since the standard frame decides whether the menu box
// is enabled. The settings are complete before FrameChanged(), so the host can rebuild the frame
// from them.
void TGuiPage::cbMainMenuInTitleBarClick()
{
    if (loading_ || !host_.FirstShowDone())
        return;
    settings_.UiTheater.StandardFrame = cbMainMenuStandardColor->Checked();
    settings_.UiTheater.TitleBarMenu = cbMainMenuInTitleBar->Checked();
    cbMainMenuInTitleBar->SetEnabled(!settings_.UiTheater.StandardFrame);
    host_.FrameChanged();
}
