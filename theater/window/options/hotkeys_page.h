#pragma once

// One of the two key pages of the options ("Global Hotkeys" or "Hotkeys", the in-window
// shortcuts): the scheme list, the grid of the 58 functions with their two bindings as decimal
// values (drawn as key texts), and the editing of the "Custom" scheme: a binding typed into the
// key field lands in the grid's current cell on the next check step (400 ms while the page
// shows), leaves every other cell, and is saved into the user's "Custom.txt" when a Custom
// scheme exists (delivered or the user's own). Delivered schemes are only read. The
// grid is the page's binding table; every change of it is handed to `apply` (the window's live
// bindings; the global ones are registered anew there).
//
// The Custom entry stands for "Custom.txt" whatever its translated caption, for loading as for
// saving. Main thread only; the check step runs on the replaceable clock.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"
#include "theater/window/keys/hotkey_scheme.h"

#include <QString>

#include <functional>

class TkxIniFile;

namespace vcl {
class TButton;
class TCanvas;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TStringGrid;
class TTimer;
class TWinControl;
}  // namespace vcl

class THotkeysPage : public vcl::TComponent {
public:
    static constexpr int kCheckMs = 400;
    using TApply = std::function<void(const THotkeyBindings&)>;

    // `global` names the controls as the global page's and reads section "Keys", else
    // "Shortcuts"; `folders` hold the page's schemes.
    THotkeysPage(vcl::TWinControl* parent, TkxIniFile& settings, const TKeySchemeFolders& folders,
                 bool global, TApply apply);

    // Row 0's headers and the 58 captions of column 0 (the bindings stay).
    void InitHotkeyGrid();
    // "No global hotkeys", then a "*.txt" scheme per file (Custom under its caption), the
    // stored "Scheme" selected (the first entry when it is not listed), and the choice applied.
    void FillHotkeySchemes();
    // The selected scheme loaded into the grid (no file: an empty grid), "Scheme" written,
    // the controls enabled for it, and the grid handed on.
    void ddHotkeysSchemesChange();
    // One step of tmHotkeyDefCheck: the current function's caption, and the key field's value
    // into the current cell when it differs.
    void tmHotkeyDefCheckTimer();
    // While the key field is enabled it takes a pressed binding and the step runs at once: true.
    bool TakeKey(int hotKey);
    void btnHotkeySpaceClick(int key);  // VK_SPACE or VK_TAB with the page's modifier boxes
    void btnHotkeys2ClearClick();
    void btnToCustomClick();
    void btnHotkeysClearAllClick();

    THotkeyBindings GridBindings() const;
    bool CustomSelected() const;
    int UserHotkey() const { return userHotkey_; }
    void SetUserHotkey(int hotKey);

    // Whether the options show this page (the step does nothing otherwise).
    std::function<bool()> Showing;

    vcl::TComboBox* ddSchemes;
    vcl::TStringGrid* grid;
    vcl::TLabel* lblFunction;
    vcl::TEdit* eUserHotkey;
    vcl::TButton* btnClear;
    vcl::TCheckBox* cbCtrl;
    vcl::TCheckBox* cbAlt;
    vcl::TCheckBox* cbShift;
    vcl::TButton* btnSpace;
    vcl::TButton* btnTab;
    vcl::TButton* btnToCustom;
    vcl::TButton* btnClearAll;
    vcl::TTimer* tmHotkeyDefCheck;

private:
    QString schemeName(int index) const;
    QString schemeFile(int index) const;
    bool saveCustom(const THotkeyBindings& bindings) const;
    int customIndex() const;
    void loadGrid(const QString& path);
    void applyGrid();
    void gridSelectCell(int col, int row, bool& canSelect);
    void gridDrawCell(int col, int row, vcl::TCanvas& canvas, const vcl::TRect& rect, int state);

    TkxIniFile& settings_;
    const TKeySchemeFolders folders_;
    const QString section_;
    TApply apply_;
    int userHotkey_ = 0;
};
