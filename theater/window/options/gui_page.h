#pragma once

// The "GUI" options page's fonts and window frame: the window's main font (sizes 6..14 in the
// dialog, 5..14 in the size box), the empty-cover font (always size 10, optionally italic), the
// extra line height (-4..4) and the frame boxes. Each change goes into the settings' "GUI" and
// "UI-Theater" values and to the window, but only after its first show. The font dialog is
// shared by both font buttons, as the lyrics font's is. Window thread only.

#include "theater/window/base/settings.h"

namespace vcl {
class TButton;
class TCheckBox;
class TFontDialog;
class TSpinEdit;
class TWinControl;
}  // namespace vcl

class TGuiPageHost {
public:
    virtual ~TGuiPageHost() = default;
    virtual bool FirstShowDone() const = 0;
    // The settings' main font became the window's: the colour manager applies its colours again,
    // the layout is recomputed and the screen redrawn (layout flag).
    virtual void MainFontChanged() = 0;
    // The settings' empty-cover font and italic flag became the empty covers': redraw (layout).
    virtual void EmptyCoverFontChanged() = 0;
    // The extra line height changed: layout recomputed, redraw.
    virtual void LineHeightChanged() = 0;
    // A frame box changed: layout, redraw (layout flag), the frame recalculated.
    virtual void FrameChanged() = 0;
    // The settings' option values are written.
    virtual void WriteGuiOptions() = 0;
};

inline constexpr int kMainFontMinSize = 5;
inline constexpr int kMainFontMaxSize = 14;
inline constexpr int kEmptyCoverFontSize = 10;

class TGuiPage {
public:
    // The controls are made on `parent` (owned by it) from the settings.
    TGuiPage(vcl::TWinControl* parent, TGuiPageHost& host, TTheaterSettings& settings);

    vcl::TButton* btnGUIChangeMainFont;
    vcl::TSpinEdit* eFontSize;
    vcl::TButton* btnGUIChangeEmptyCDFont;
    vcl::TCheckBox* cbEmptyCDFontItalic;
    vcl::TSpinEdit* spTextHeightPlus;
    vcl::TCheckBox* cbMainMenuInTitleBar;
    vcl::TCheckBox* cbMainMenuStandardColor;  // "Standard windows application frame"
    vcl::TCheckBox* cbReverseWheel;
    vcl::TCheckBox* cbDblClickTray;
    vcl::TFontDialog* dlgLyricsFont;

    // Both font buttons (the sender tells which).
    void btnGUIChangeMainFontClick(vcl::TButton* sender);
    void eFontSizeChange();
    void cbEmptyCDFontItalicClick();
    void spTextHeightPlusChange();
    // Both frame boxes.
    void cbMainMenuInTitleBarClick();

private:
    void setMainFontSize(int size);

    TGuiPageHost& host_;
    TTheaterSettings& settings_;
    bool loading_ = false;
};
