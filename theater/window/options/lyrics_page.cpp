/*
 * Builds the controls of the lyrics sheet and ties each to a value of the settings record. The
 * constructor lays the controls out, sets their ranges, connects the handlers and then fills the
 * controls through ShowSettings. From then on a handler copies its control into the record and
 * lets the host apply it, with a redraw where the picture changes. The value handlers leave the
 * record alone while showing_ is set or before the host has started.
 */
#include "theater/window/options/lyrics_page.h"

#include "platform/vcl/prompt.h"

#include <algorithm>

namespace {

constexpr int kLeft = 12;
constexpr int kRow = 26;

// Returns the control it was given, so that making, placing and storing it fit in one statement. A
// null caption leaves the caption alone, as the track bars and the spin edit need.
template <typename T>
T* place(T* control, vcl::TWinControl* parent, const char* name, const char* caption, int top, int width)
{
    control->Name = QString::fromLatin1(name);
    if (caption)
        control->SetCaption(QString::fromLatin1(caption));
    control->SetParent(parent);
    control->SetBounds(kLeft, top, width, 22);
    return control;
}

void label(vcl::TWinControl* parent, const char* caption, int top)
{
    auto* l = new vcl::TLabel(parent);
    l->SetCaption(QString::fromLatin1(caption));
    l->SetParent(parent);
    l->SetBounds(kLeft, top, 260, 18);
}

}  // namespace

TLyricsPage::TLyricsPage(vcl::TWinControl* parent, TTheaterSettings& settings, TLyricsPageHost& host)
    : settings_(settings), host_(host)
{
    // `top` is a running position: each `top += n` moves it and passes on the new value. The first
    // label lies at 8, its bar at 26, the next label at 52 and its bar at 70, so a changed step
    // shifts everything below it.
    int top = 8;
    label(parent, "Transparency:", top);
    tbLyricsTransparency
        = place(new vcl::TTrackBar(parent), parent, "tbLyricsTransparency", nullptr, top += 18, 260);
    tbLyricsTransparency->SetRange(0, 255);
    label(parent, "Text brightness:", top += kRow);
    tbLyricsTextColor
        = place(new vcl::TTrackBar(parent), parent, "tbLyricsTextColor", nullptr, top += 18, 260);
    tbLyricsTextColor->SetRange(100, 255);
    btnLyricsChangeFont
        = place(new vcl::TButton(parent), parent, "btnLyricsChangeFont", "Font...", top += kRow + 4, 120);
    cbLyricsCenterText = place(new vcl::TCheckBox(parent), parent, "cbLyricsCenterText", "Center text",
                               top += kRow + 4, 400);
    cbLyricsRenderBrightnessAdjust
        = place(new vcl::TCheckBox(parent), parent, "cbLyricsRenderBrightnessAdjust",
                "Automatically compensate for background brightness", top += kRow, 400);
    label(parent, "Search lyrics:", top += kRow + 8);
    cbLyricsAutoSearch = place(new vcl::TCheckBox(parent), parent, "cbLyricsAutoSearch",
                               "Automatically (when album is played)", top += 20, 400);
    cbLyricsSearchInMusicFiles = place(new vcl::TCheckBox(parent), parent, "cbLyricsSearchInMusicFiles",
                                       "in Music Files", top += kRow, 400);
    cbLyricsSearchInInternet = place(new vcl::TCheckBox(parent), parent, "cbLyricsSearchInInternet",
                                     "in Internet", top += kRow, 400);
    cbLyricsCancelSearchFailure = place(new vcl::TCheckBox(parent), parent, "cbLyricsCancelSearchFailure",
                                        "Abort search after ", top += kRow, 160);
    // Shares the row of the check box before it, so `top` is not advanced. place() puts it at the
    // left margin; the bounds set next move it to 176, just right of the box that ends at 12 + 160
    // = 172.
    spLyricsCancelSearchSongCount
        = place(new vcl::TSpinEdit(parent), parent, "spLyricsCancelSearchSongCount", nullptr, top, 60);
    spLyricsCancelSearchSongCount->SetBounds(kLeft + 164, top, 60, 22);
    spLyricsCancelSearchSongCount->SetRange(2, 10);

    // Connected only after the ranges are set, so a position corrected by SetRange reaches no
    // handler.
    tbLyricsTransparency->OnChange = [this](vcl::TComponent*) { tbLyricsTransparencyChange(); };
    tbLyricsTextColor->OnChange = [this](vcl::TComponent*) { tbLyricsTextColorChange(); };
    btnLyricsChangeFont->OnClick = [this](vcl::TComponent*) { btnLyricsChangeFontClick(); };
    cbLyricsCenterText->OnClick = [this](vcl::TComponent*) { cbLyricsCenterTextClick(); };
    cbLyricsRenderBrightnessAdjust->OnClick
        = [this](vcl::TComponent*) { cbLyricsRenderBrightnessAdjustClick(); };
    cbLyricsAutoSearch->OnClick = [this](vcl::TComponent*) { cbLyricsAutoSearchClick(); };
    cbLyricsSearchInMusicFiles->OnClick = [this](vcl::TComponent*) { cbLyricsSearchClick(); };
    cbLyricsSearchInInternet->OnClick = [this](vcl::TComponent*) { cbLyricsSearchClick(); };
    cbLyricsCancelSearchFailure->OnClick = [this](vcl::TComponent*) { cbLyricsCancelSearchFailureClick(); };
    spLyricsCancelSearchSongCount->OnChange
        = [this](vcl::TComponent*) { cbLyricsCancelSearchFailureClick(); };
    ShowSettings();
}

void TLyricsPage::ShowSettings()
{
    const auto& l = settings_.Lyrics;
    // `l` refers to the record itself, and some handlers write several values at once. Were a
    // setter to fire its handler without this flag, filling the cancel box would store the spin
    // edit's old count before that count is read below.
    showing_ = true;
    tbLyricsTransparency->SetPosition(l.Transparency);
    tbLyricsTextColor->SetPosition(l.TextBrightness);
    cbLyricsCenterText->SetChecked(l.CenterText);
    cbLyricsRenderBrightnessAdjust->SetChecked(l.LyricsRenderBrightnessAdjust);
    cbLyricsAutoSearch->SetChecked(l.AutoSearch);
    cbLyricsSearchInMusicFiles->SetChecked(l.SearchMusicFiles);
    cbLyricsSearchInInternet->SetChecked(l.SearchInternet);
    cbLyricsCancelSearchFailure->SetChecked(l.CancelSearch);
    spLyricsCancelSearchSongCount->SetValue(l.CancelSearchSongCount);
    showing_ = false;
    enableSearchControls();
}

// Automatic search and the abort limit mean something only with at least one source chosen. The
// boxes are read instead of the record, so the result also fits when a click was not stored
// because the host had not started.
void TLyricsPage::enableSearchControls()
{
    const bool searching = cbLyricsSearchInMusicFiles->Checked() || cbLyricsSearchInInternet->Checked();
    for (vcl::TWinControl* control : {static_cast<vcl::TWinControl*>(cbLyricsAutoSearch),
                                      static_cast<vcl::TWinControl*>(cbLyricsCancelSearchFailure),
                                      static_cast<vcl::TWinControl*>(spLyricsCancelSearchSongCount)})
        control->SetEnabled(searching);
}

void TLyricsPage::overlayChanged()
{
    // The settings go to the overlay first, so that the redraw already uses them.
    host_.ApplyLyricsSettings();
    if (host_.LyricsOverlayShown())
        host_.RedrawMainPicture(kRedrawOverlay);
}

void TLyricsPage::tbLyricsTransparencyChange()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.Transparency = tbLyricsTransparency->Position();
    overlayChanged();
}

void TLyricsPage::tbLyricsTextColorChange()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.TextBrightness = tbLyricsTextColor->Position();
    overlayChanged();
}

void TLyricsPage::btnLyricsChangeFontClick()
{
    if (!host_.Started())
        return;
    // A reference into the record: the setters further down change the stored font directly.
    QFont& current = settings_.Gui.LyricsFont;
    vcl::TFont font;
    // An empty family or a size that is not positive keeps the dialog font's default; QFont
    // reports -1 when its size was set in pixels.
    if (!current.family().isEmpty())
        font.Name = current.family();
    if (current.pointSize() > 0)
        font.Size = current.pointSize();
    // Brings a stored size into the allowed range before the dialog opens, so 20 is offered as 14.
    font.Size = std::clamp(font.Size, kMinFontSize, kMaxFontSize);
    // Nothing has been written yet, so a cancelled dialog leaves the record as it was.
    if (!vcl::Prompt().ChooseFont(font))
        return;
    current.setFamily(font.Name);
    // Clamped again because the size picked in the dialog may lie outside 7 to 14. The other
    // attributes of the record's font stay, as only family and size are set.
    current.setPointSize(std::clamp(font.Size, kMinFontSize, kMaxFontSize));
    host_.SaveLyricsFont();
    overlayChanged();
}

void TLyricsPage::cbLyricsCenterTextClick()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.CenterText = cbLyricsCenterText->Checked();
    host_.ApplyLyricsSettings();
    // Redraws whether or not lyrics are showing, unlike overlayChanged.
    host_.RedrawMainPicture(kRedrawOverlay);
}

void TLyricsPage::cbLyricsRenderBrightnessAdjustClick()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.LyricsRenderBrightnessAdjust = cbLyricsRenderBrightnessAdjust->Checked();
    host_.ApplyLyricsSettings();
    // This flag value is 129 = 128 + 1: the bit for changed overlay text plus one more for the
    // brightness.
    host_.RedrawMainPicture(kRedrawOverlayBrightness);
}

void TLyricsPage::cbLyricsAutoSearchClick()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.AutoSearch = cbLyricsAutoSearch->Checked();
    // Switching the search on takes up the latest album at once instead of waiting for the next
    // one; switching it off only stores the value.
    if (settings_.Lyrics.AutoSearch)
        host_.QueueLatestAlbumLyrics();
}

void TLyricsPage::cbLyricsSearchClick()
{
    // Runs before the guard, so the dependent controls follow the two boxes even while the page is
    // being filled or the host has not started.
    enableSearchControls();
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.SearchMusicFiles = cbLyricsSearchInMusicFiles->Checked();
    settings_.Lyrics.SearchInternet = cbLyricsSearchInInternet->Checked();
    host_.ApplyLyricsSettings();
}

// Serves both the box and the count, and stores the two together whichever of them changed.
void TLyricsPage::cbLyricsCancelSearchFailureClick()
{
    if (showing_ || !host_.Started())
        return;
    settings_.Lyrics.CancelSearch = cbLyricsCancelSearchFailure->Checked();
    settings_.Lyrics.CancelSearchSongCount = spLyricsCancelSearchSongCount->Value();
    host_.ApplyLyricsSettings();
}
