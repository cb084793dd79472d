/*
 * Edits a table of key bindings in a grid whose cells hold decimal numbers, and hands the table to
 * a callback when a scheme is loaded or a binding is edited. Choosing a scheme runs
 * ddHotkeysSchemesChange, which fills the grid, stores the choice and enables the controls. A key
 * press only sets userHotkey_; tmHotkeyDefCheckTimer later moves that value into the current cell,
 * applies the grid and saves it. Code that changes the scheme or the current cell must therefore
 * reload userHotkey_ too, or the next step writes the old key into the new place. The scheme list
 * stays empty until FillHotkeySchemes has run.
 */
#include "theater/window/options/hotkeys_page.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/string_grid.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/texts.h"
#include "theater/window/base/timer.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// Row 0 holds the headers, so function f stands on row f + 1.
constexpr int kRows = kHotkeyFunctionCount + 1;
// The name of the scheme on disk, kept apart from the translated caption shown in the list.
const QString kCustom = QStringLiteral("Custom");

QString caption(const QStringList& texts, int index, const char* fallback)
{
    return index < texts.size() ? texts[index] : QString::fromLatin1(fallback);
}

// Guards the uses of the grid's current cell: column 0 holds captions and row 0 headers, and a
// number written there would replace their text.
bool isBindingCell(int col, int row)
{
    return col >= 1 && col <= 2 && row >= 1 && row < kRows;
}

}  // namespace

THotkeysPage::THotkeysPage(vcl::TWinControl* parent, TkxIniFile& settings, const TKeySchemeFolders& folders,
                           bool global, TApply apply)
    : vcl::TComponent(parent), settings_(settings), folders_(folders),
      section_(global ? QStringLiteral("Keys") : QStringLiteral("Shortcuts")), apply_(std::move(apply))
{
    // Only the global page has differing words here: its controls are named "Hotkeys" but its
    // settings section is "Keys".
    const QString kind = global ? QStringLiteral("Hotkeys") : QStringLiteral("Shortcuts");
    ddSchemes = placed(parent, new vcl::TComboBox(this, vcl::TComboBox::csDropDownList), 8, 8, 260, 24);
    ddSchemes->Name = QStringLiteral("dd") + kind + QStringLiteral("Schemes");
    ddSchemes->OnChange = [this](vcl::TComponent*) { ddHotkeysSchemesChange(); };
    btnToCustom = placed(parent, new vcl::TButton(this), 276, 8, 120, 24, QStringLiteral("Copy to Custom"));
    btnToCustom->OnClick = [this](vcl::TComponent*) { btnToCustomClick(); };
    grid = placed(parent, new vcl::TStringGrid(this), 8, 40, 390, 260);
    grid->Name = QStringLiteral("grid") + kind;
    grid->SetColCount(3);
    grid->SetRowCount(kRows);
    grid->SetColWidth(0, 170);
    // The cells store plain numbers, so gridDrawCell has to paint them as key names.
    grid->DefaultDrawing = false;
    grid->OnDrawCell
        = [this](vcl::TStringGrid*, int col, int row, vcl::TCanvas& canvas, const vcl::TRect& rect,
                 int state) { gridDrawCell(col, row, canvas, rect, state); };
    grid->OnSelectCell = [this](vcl::TStringGrid*, int col, int row, bool& canSelect) {
        gridSelectCell(col, row, canSelect);
    };
    lblFunction = placed(parent, new vcl::TLabel(this), 8, 308, 260, 18);
    eUserHotkey = placed(parent, new vcl::TEdit(this), 8, 328, 170, 24);
    eUserHotkey->Name = global ? QStringLiteral("eUserHotkey1") : QStringLiteral("eUserHotkey2");
    // The field shows the combination pressed in it; the modifiers alone are no binding.
    eUserHotkey->OnKeyDown = [this](vcl::TComponent*, int& key, vcl::TShiftState shift) {
        // Pressing Ctrl+A sends Ctrl first; without this test that first event would already
        // replace the field's binding.
        if (key != vcl::VK_SHIFT && key != vcl::VK_CONTROL && key != vcl::VK_MENU)
            SetUserHotkey(vcl::HotKeyOfKey(key, shift));
        // By VCL convention a key set to 0 counts as handled. This is done for the lone modifiers
        // as well.
        key = 0;
    };
    btnClear = placed(parent, new vcl::TButton(this), 186, 328, 100, 24, QStringLiteral("Clear Hotkey"));
    btnClear->OnClick = [this](vcl::TComponent*) { btnHotkeys2ClearClick(); };
    btnClearAll = placed(parent, new vcl::TButton(this), 294, 328, 100, 24, QStringLiteral("Clear All"));
    btnClearAll->OnClick = [this](vcl::TComponent*) { btnHotkeysClearAllClick(); };
    cbCtrl = placed(parent, new vcl::TCheckBox(this), 8, 360, 50, 20, QStringLiteral("Ctrl"));
    cbAlt = placed(parent, new vcl::TCheckBox(this), 62, 360, 50, 20, QStringLiteral("Alt"));
    cbShift = placed(parent, new vcl::TCheckBox(this), 116, 360, 56, 20, QStringLiteral("Shift"));
    btnSpace = placed(parent, new vcl::TButton(this), 186, 358, 100, 24, QStringLiteral("Space"));
    btnSpace->OnClick = [this](vcl::TComponent*) { btnHotkeySpaceClick(vcl::VK_SPACE); };
    btnTab = placed(parent, new vcl::TButton(this), 294, 358, 100, 24, QStringLiteral("Tab"));
    btnTab->OnClick = [this](vcl::TComponent*) { btnHotkeySpaceClick(vcl::VK_TAB); };
    // Made stopped; TakeKey calls the same step directly and does not depend on the timer.
    tmHotkeyDefCheck = NewStoppedTimer(this, kCheckMs, [this](vcl::TComponent*) { tmHotkeyDefCheckTimer(); });
    InitHotkeyGrid();
}

void THotkeysPage::InitHotkeyGrid()
{
    grid->SetRowCount(kRows);
    for (int col = 0; col < 3; ++col)
        grid->SetCell(col, 0,
                      caption(mgHotkeyStrings, col,
                              col == 0       ? "Function"
                                  : col == 1 ? "Hotkey 1"
                                             : "Hotkey 2"));
    for (int f = 0; f < kHotkeyFunctionCount; ++f)
        grid->SetCell(0, f + 1, caption(mgTransHotkeyIds, f, kHotkeyFunctionKeys[std::size_t(f)]));
}

void THotkeysPage::FillHotkeySchemes()
{
    QStringList entries {caption(mgHotkeyStrings, 4, "No global hotkeys")};
    for (const QString& name : KeySchemeNames(folders_))
        entries << (name == kCustom ? caption(mgHotkeyStrings, 3, "Custom") : name);
    // Read before the list changes: a change of the list writes the selection.
    settings_.SetSection(section_);
    // With no scheme stored but "Enabled" set, a fixed scheme name is looked up instead of falling
    // to the first entry.
    QString stored = settings_.ReadStringValue(QStringLiteral("Scheme"), QString());
    if (stored.isEmpty() && settings_.ReadBoolValue(QStringLiteral("Enabled"), false))
        stored = QStringLiteral("Zorvane");
    ddSchemes->SetItems(entries);
    // indexOf gives -1 for a name that is not listed, which becomes 0, the entry without bindings.
    // The call below then stores that entry as the choice.
    ddSchemes->SetItemIndex(std::max<int>(int(entries.indexOf(stored)), 0));
    ddHotkeysSchemesChange();
}

// Entry 0 and an index out of range, such as -1 for no selection, give an empty name, which
// loadGrid finally turns into an empty grid.
QString THotkeysPage::schemeName(int index) const
{
    if (index <= 0 || index >= ddSchemes->Items().size())
        return {};
    return index == customIndex() ? kCustom : ddSchemes->Items()[index];
}

QString THotkeysPage::schemeFile(int index) const
{
    const QString name = schemeName(index);
    return name.isEmpty() ? QString() : KeySchemeFile(folders_, name);
}

// False when the folder cannot be made or the file cannot be written; mkpath also succeeds for a
// folder that already exists.
bool THotkeysPage::saveCustom(const THotkeyBindings& bindings) const
{
    // The user's copy: a delivered Custom scheme stays as shipped.
    return QDir().mkpath(folders_.Writable)
        && WriteHotkeyScheme(JoinPath(folders_.Writable, kCustom + QStringLiteral(".txt")), bindings);
}

// Finds the entry by its caption, so it must use the same text and fallback as FillHotkeySchemes.
// Entry 0 does not count as a match.
int THotkeysPage::customIndex() const
{
    const int index = int(ddSchemes->Items().indexOf(caption(mgHotkeyStrings, 3, "Custom")));
    return index > 0 ? index : -1;
}

// The test for > 0 matters: with nothing selected and no Custom entry both indexes are -1 and
// would compare equal.
bool THotkeysPage::CustomSelected() const
{
    return ddSchemes->ItemIndex() > 0 && ddSchemes->ItemIndex() == customIndex();
}

void THotkeysPage::ddHotkeysSchemesChange()
{
    const int index = ddSchemes->ItemIndex();
    loadGrid(schemeFile(index));
    // The shown caption is what gets stored, and FillHotkeySchemes compares it with the captions
    // of the list.
    settings_.WriteSectionString(section_, QStringLiteral("Scheme"), ddSchemes->Text());
    grid->SetEnabled(index > 0);
    const bool custom = CustomSelected();
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*> {
             eUserHotkey, btnClear, cbCtrl, cbAlt, cbShift, btnSpace, btnTab, btnClearAll})
        control->SetEnabled(custom);
    // Copying needs a source other than entry 0 and a Custom entry to copy to.
    btnToCustom->SetEnabled(!custom && index > 0 && customIndex() > 0);
    // The field must follow the newly loaded cell, or the next check step would write the previous
    // scheme's key into Custom.
    if (custom && isBindingCell(grid->Col(), grid->Row()))
        SetUserHotkey(grid->Cell(grid->Col(), grid->Row()).toInt());
}

// No path and a file that yields no scheme both leave every binding at 0, so old bindings do not
// linger in the grid.
void THotkeysPage::loadGrid(const QString& path)
{
    const THotkeyBindings read
        = path.isEmpty() ? THotkeyBindings {} : ReadHotkeyScheme(path).value_or(THotkeyBindings {});
    for (int f = 0; f < kHotkeyFunctionCount; ++f)
        for (int slot = 0; slot < 2; ++slot) {
            // A binding of 0 means none and is shown as an empty cell.
            const int value = read[std::size_t(f)][std::size_t(slot)];
            grid->SetCell(slot + 1, f + 1, value ? QString::number(value) : QString());
        }
    applyGrid();
}

// The reverse of loadGrid: toInt gives 0 for an empty cell, so "" and "0" both mean no binding.
THotkeyBindings THotkeysPage::GridBindings() const
{
    THotkeyBindings bindings {};
    for (int f = 0; f < kHotkeyFunctionCount; ++f)
        for (int slot = 0; slot < 2; ++slot)
            bindings[std::size_t(f)][std::size_t(slot)] = grid->Cell(slot + 1, f + 1).toInt();
    return bindings;
}

void THotkeysPage::applyGrid()
{
    if (apply_)
        apply_(GridBindings());
}

// Changes only the field and its value; the grid follows on the next check step.
void THotkeysPage::SetUserHotkey(int hotKey)
{
    userHotkey_ = hotKey;
    eUserHotkey->SetText(vcl::HotKeyToText(hotKey));
}

void THotkeysPage::tmHotkeyDefCheckTimer()
{
    // An unset Showing counts as shown.
    if (Showing && !Showing())
        return;
    const int col = grid->Col(), row = grid->Row();
    lblFunction->SetCaption(grid->Cell(0, row));
    const QString value = QString::number(userHotkey_);
    // The texts are compared, so value 0 ("0") differs from an empty cell. After
    // btnHotkeys2ClearClick the next step thus writes "0" there and saves the cleared binding if
    // Custom's file exists.
    if (!eUserHotkey->Enabled() || !isBindingCell(col, row) || grid->Cell(col, row) == value)
        return;
    // A binding stands in one cell only.
    for (int r = 1; r < kRows; ++r)
        for (int c = 1; c <= 2; ++c)
            if (grid->Cell(c, r) == value)
                grid->SetCell(c, r, QString());
    // Written after the duplicates are emptied. If 65 is typed for column 1, row 3 while column 2,
    // row 7 holds "65", the latter becomes empty and only the former keeps it.
    grid->SetCell(col, row, value);
    applyGrid();
    // Editing never makes a scheme: only the listed Custom scheme is saved, into the user's copy.
    if (CustomSelected() && QFileInfo::exists(schemeFile(ddSchemes->ItemIndex())))
        saveCustom(GridBindings());
}

// True means the key was taken by the field, even if the step then leaves the grid alone, for
// instance because the page is not showing.
bool THotkeysPage::TakeKey(int hotKey)
{
    if (!eUserHotkey->Enabled())
        return false;
    SetUserHotkey(hotKey);
    tmHotkeyDefCheckTimer();
    return true;
}

void THotkeysPage::gridSelectCell(int col, int row, bool& canSelect)
{
    canSelect = col > 0 && row > 0;
    if (!canSelect || !grid->Enabled() || !eUserHotkey->Enabled())
        return;
    // Loads the new cell's binding before the next step runs; otherwise the key of the cell just
    // left would move here and vanish from there.
    SetUserHotkey(grid->Cell(col, row).toInt());
    eUserHotkey->Widget()->setFocus();
    lblFunction->SetCaption(grid->Cell(0, row));
}

// Fills the background first, then draws the text and finally the frame, so the selection frame
// stays on top.
void THotkeysPage::gridDrawCell(int col, int row, vcl::TCanvas& canvas, const vcl::TRect& rect, int state)
{
    canvas.Brush.Color = state & vcl::gdFixed ? grid->FixedColor : grid->Color;
    canvas.FillRect(rect);
    const QString text
        = isBindingCell(col, row) ? vcl::HotKeyToText(grid->Cell(col, row).toInt()) : grid->Cell(col, row);
    canvas.TextOut(rect.Left + 2, rect.Top + 2, text);
    if (state & vcl::gdSelected) {
        canvas.Brush.Color = vcl::clGray;
        canvas.FrameRect(rect);
    }
}

void THotkeysPage::btnHotkeySpaceClick(int key)
{
    const vcl::TShiftState shift = (cbCtrl->Checked() ? vcl::ssCtrl : 0) | (cbAlt->Checked() ? vcl::ssAlt : 0)
        | (cbShift->Checked() ? vcl::ssShift : 0);
    // The boxes add up to one shift state: Ctrl and Shift checked with Tab give Ctrl+Shift+Tab.
    SetUserHotkey(vcl::HotKeyOfKey(key, shift));
}

void THotkeysPage::btnHotkeys2ClearClick()
{
    // The field is zeroed along with the cell, or the next step would put the old key back.
    SetUserHotkey(0);
    if (isBindingCell(grid->Col(), grid->Row())) {
        grid->SetCell(grid->Col(), grid->Row(), QString());
        applyGrid();
    }
    eUserHotkey->Widget()->setFocus();
}

void THotkeysPage::btnToCustomClick()
{
    const int custom = customIndex();
    if (custom <= 0 || CustomSelected() || ddSchemes->ItemIndex() <= 0)
        return;
    // The grid must be saved before the selection moves, because ddHotkeysSchemesChange overwrites
    // it with the Custom scheme read from disk.
    saveCustom(GridBindings());
    ddSchemes->SetItemIndex(custom);
    ddHotkeysSchemesChange();
}

void THotkeysPage::btnHotkeysClearAllClick()
{
    const int custom = customIndex();
    if (custom <= 0)
        return;
    // Clears by way of the file: an empty scheme is saved and then loaded like any other choice,
    // which also empties the live bindings through apply_.
    saveCustom(THotkeyBindings {});
    ddSchemes->SetItemIndex(custom);
    ddHotkeysSchemesChange();
}
