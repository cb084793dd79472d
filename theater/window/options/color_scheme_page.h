#pragma once

// The options page "Colors": the scheme list with its name, "Copy", "Delete" and "Reset", one
// panel per colour element (its fill with its caption in its text colour), the choice of fill
// or text colour, and the colour picker (the hue/saturation field with its cross-hair and the
// luminance strip with its indicator), all painted with the canvas. A click on a panel selects
// it, puts the picker on its colour and opens the colour dialog, whose every change shows at
// once in the whole window (the prompt seam's live report, on the window thread). The schemes
// and colours are the colour manager's; a standard scheme cannot be edited until copied.
// Window thread.

#include "platform/vcl/graphics.h"
#include "theater/window/base/colors.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

class TColorManager;

namespace vcl {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TRadioButton;
class TShape;
class TWinControl;
}  // namespace vcl

class TColorSchemePage {
public:
    TColorSchemePage(vcl::TWinControl* parent, TColorManager& manager);

    // The list filled and the current scheme chosen; leaving or hiding the page keeps the
    // edited colours in the current scheme.
    void tabColorsShow();
    void tabColorsHide();

    // The user chose the scheme at the list's index: the colours fade to it.
    void cbColorsSchemesCloseUp();
    // The scheme of that name in any case (the first-run wizard's pick): the colours fade to it
    // even when it is current already, the chosen element panel staying as it is. False when
    // no scheme has the name.
    bool SelectSchemeByName(const QString& name);
    // "Copy": the current colours as "Custom<n>", which becomes current and editable.
    void btnColorsSchemeNewClick();
    // "Delete", after the question.
    void btnColorsSchemeDeleteClick();
    // The typed name renames the current scheme when the name is allowed.
    void eColorListNameChange();
    // "Reset", after the question: the current scheme's stored colours again.
    void btnColorResetClick();
    // The element's panel chosen: the picker goes to its fill or text colour.
    void SelectColorPanel(int element);
    // A click on the element's panel: chosen, then the colour dialog with its live preview; while
    // the colour clipboard holds colours, it is chosen and takes them instead (paste).
    void ColorPanelClick(int element);
    // A click on the colour clipboard: empty, it takes the chosen element's fill and text colour
    // (copy); holding, it lets them go.
    void clrClipboardClick();
    bool ClipboardHolds() const { return clipboard_.has_value(); }
    // The colour picked (by the picker or the dialog) becomes the chosen element's fill or text.
    void ApplyPickerColor(vcl::TColor color);

    // The picker's mouse (x, y in the control's own coordinates). Moves count only while the
    // left button is held; a press with it acts as such a move. On the field the cross-hair
    // follows the point, kept inside the field, and the strip shows that hue and saturation;
    // a press on the indicator drags it; a press or move on the strip puts the indicator there.
    // Each then applies the picker's colour.
    void imgHueSatMouseMove(unsigned buttons, int x, int y);
    void Shape1MouseDown(int y);
    void Shape1MouseMove(unsigned buttons, int y);
    void Shape1MouseUp();
    void imgLumMouseMove(unsigned buttons, int y);
    void UpdateColorPageControls();
    // The panels repaint with the elements' colours (on every step of a fade).
    void RepaintPanels();
    // Another scheme became current (at the end of its fade): the list, the name and the
    // buttons show it.
    void SchemeChanged();

    int SelectedElement() const { return selected_; }
    bool EditingFill() const;
    // Where the picker's marks are for the chosen colour.
    QPoint CrossHair() const { return cross_; }
    int LumIndicatorTop() const;

    vcl::TComboBox* cbColorsSchemes;
    vcl::TEdit* eColorListName;
    vcl::TButton* btnColorsSchemeNew;  // "Copy"
    vcl::TButton* btnColorsSchemeDelete;
    vcl::TButton* btnColorReset;
    vcl::TLabel* lblColorsStandard;  // "You can't edit a standard color scheme"
    vcl::TLabel* lblColorsCopyFirst;  // "Please copy it first!"
    vcl::TRadioButton* rbChangeBrushColor;  // "fill color"
    vcl::TRadioButton* rbChangeFontColor;  // "text color"
    std::array<vcl::TPaintBox*, kColorElementCount> Panels {};
    vcl::TPaintBox* imgHueSat;  // with the cross-hair layer painted over it
    vcl::TPaintBox* imgLum;
    vcl::TShape* pnlColorsLumInd;
    // Painted in the colours it holds, with its caption telling what a click does.
    vcl::TPaintBox* clrClipboard;

private:
    void fillList();
    void paintPanel(int element);
    void paintHueSat();
    void paintLum();
    void placePicker(vcl::TColor color);
    // The colour at the picker's marks to the chosen element, the marks staying where they are.
    void applyPickerMarks();
    void setIndicatorTop(int top);
    void paintClipboard();
    // The clipboard's caption and hint for what it holds.
    void clipboardChanged();

    TColorManager& manager_;
    int selected_ = 0;
    QPoint cross_;
    double hue_ = 0, saturation_ = 0, luminance_ = 0.5;
    QImage field_;  // the hue/saturation field at luminance 0.5, made once
    bool filling_ = false;
    int indicatorGrabY_ = -1;  // where the indicator was pressed; -1 while it is not dragged
    std::optional<TColorPair> clipboard_;
    QString clipboardCaption_;
};
