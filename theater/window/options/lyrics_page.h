#pragma once

// The "Lyrics" options page: how the lyrics and artist text lie over the main picture (the
// darkness behind the text, the text's grey, its font, centred rows, the brightness
// compensation) and where and how long lyrics are searched. The controls show the window's
// settings record and write every change into it; the changes act only once the window has
// started, and reach the overlay and the search through the host. Main thread only.

#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/base/settings.h"

class TLyricsPageHost {
public:
    virtual ~TLyricsPageHost() = default;
    // The window's first show is done: before it, controls being filled act on nothing.
    virtual bool Started() const = 0;
    // The overlay and the lyrics search take the settings record's lyrics values.
    virtual void ApplyLyricsSettings() = 0;
    // The overlay shows lyrics over the album pictures now.
    virtual bool LyricsOverlayShown() const = 0;
    // The main picture composed again with the redraw flags, no new picture taken.
    virtual void RedrawMainPicture(int flags) = 0;
    // The latest album's songs without lyrics queued for the search.
    virtual void QueueLatestAlbumLyrics() = 0;
    // The overlay font written to the settings store at once.
    virtual void SaveLyricsFont() = 0;
};

class TLyricsPage {
public:
    // Overlay text changed / and the brightness it is drawn at.
    static constexpr int kRedrawOverlay = 128;
    static constexpr int kRedrawOverlayBrightness = 129;
    static constexpr int kMinFontSize = 7;
    static constexpr int kMaxFontSize = 14;

    // The controls on `parent` (the options panel's tabLyrics), showing `settings`.
    TLyricsPage(vcl::TWinControl* parent, TTheaterSettings& settings, TLyricsPageHost& host);

    // The controls from the settings record; the search boxes enabled as the two sources allow.
    void ShowSettings();

    vcl::TTrackBar* tbLyricsTransparency;  // 0..255: 255 less the overlay's darkness
    vcl::TTrackBar* tbLyricsTextColor;  // 100..255: the text's grey
    vcl::TButton* btnLyricsChangeFont;
    vcl::TCheckBox* cbLyricsCenterText;
    vcl::TCheckBox* cbLyricsRenderBrightnessAdjust;
    vcl::TCheckBox* cbLyricsAutoSearch;
    vcl::TCheckBox* cbLyricsSearchInMusicFiles;
    vcl::TCheckBox* cbLyricsSearchInInternet;
    vcl::TCheckBox* cbLyricsCancelSearchFailure;
    vcl::TSpinEdit* spLyricsCancelSearchSongCount;  // 2..10

    void tbLyricsTransparencyChange();
    void tbLyricsTextColorChange();
    // The font dialog on the overlay font; a chosen font keeps to sizes 7 to 14.
    void btnLyricsChangeFontClick();
    void cbLyricsCenterTextClick();
    void cbLyricsRenderBrightnessAdjustClick();
    void cbLyricsAutoSearchClick();
    void cbLyricsSearchClick();  // both sources
    void cbLyricsCancelSearchFailureClick();  // the box and the count

private:
    void enableSearchControls();
    // Settings given to the overlay, which is composed again when it shows lyrics.
    void overlayChanged();

    TTheaterSettings& settings_;
    TLyricsPageHost& host_;
    bool showing_ = false;  // the controls are being filled
};
