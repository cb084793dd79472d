/*
 * Builds the colour page's controls and turns clicks, typing and mouse moves into calls on the
 * colour manager, which holds the schemes and their colours. The page itself keeps the chosen
 * element, the picker's marks and the colour clipboard. Edits take two routes: ApplyPickerColor
 * sets a given colour and moves the marks to it, while applyPickerMarks reads the colour off the
 * marks and leaves them in place. Both pass through EditElement and end in RepaintPanels. Changes
 * of scheme go to the manager first, then fillList and UpdateColorPageControls bring the controls
 * in line.
 */
#include "theater/window/options/color_scheme_page.h"

#include "platform/vcl/image_controls.h"
#include "platform/vcl/mouse_watch.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/color_picker_geometry.h"
#include "theater/window/options/page_controls.h"

#include <utility>

using vcl::Bounds;

namespace {

// Panels stand 20 apart and are 18 high, which leaves a gap of 2. Two columns end at 12 + 158 +
// 150 = 320, just left of the field at 330, so a wider panel would run into the picker.
constexpr int kPanelWidth = 150, kPanelHeight = 18, kPanelStep = 20, kPanelsTop = 44;
constexpr int kFieldLeft = 330, kFieldTop = 44, kFieldWidth = 180, kFieldHeight = 120;
constexpr int kStripLeft = 524, kStripWidth = 16;
constexpr int kCrossSize = 20;

// Indexed by element number, so the order must follow the colour elements. An entry too few would
// leave a null pointer at the end, which paintPanel would then pass on as a caption.
const char* const kPanelCaptions[kColorElementCount] = {"main background",
                                                        "menu bar",
                                                        "playlist header",
                                                        "artist/album information",
                                                        "song-list header",
                                                        "song list",
                                                        "ratings",
                                                        "playlist frames",
                                                        "empty-cover placeholder",
                                                        "play bar",
                                                        "filter bar",
                                                        "preview bands",
                                                        "album browser",
                                                        "tabs",
                                                        "filter-bar selection",
                                                        "filter-bar separator",
                                                        "song-list separator",
                                                        "frame",
                                                        "history background",
                                                        "play-bar controls",
                                                        "scroll control",
                                                        "browser scroll controls",
                                                        "focus frame",
                                                        "mirror font",
                                                        "messages",
                                                        "history",
                                                        "artist information",
                                                        "browser album label"};

}  // namespace

// The handlers set here capture `this`, so the page must stay alive and at the same address for as
// long as its controls can call them. The manager is held by reference and must outlive the page
// as well.
TColorSchemePage::TColorSchemePage(vcl::TWinControl* parent, TColorManager& manager) : manager_(manager)
{
    using namespace vcl;
    cbColorsSchemes = new TComboBox(parent, TComboBox::csDropDownList);
    cbColorsSchemes->Name = QStringLiteral("cbColorsSchemes");
    cbColorsSchemes->SetParent(parent);
    cbColorsSchemes->SetBounds(12, 10, 170, 24);
    eColorListName = MakeOptionControl<TEdit>(parent, "eColorListName", Bounds(190, 10, 130, 24));
    btnColorsSchemeNew = MakeOptionControl<TButton>(parent, "btnColorsSchemeNew", Bounds(330, 8, 80, 28),
                                                    QStringLiteral("Copy"));
    btnColorsSchemeDelete = MakeOptionControl<TButton>(parent, "btnColorsSchemeDelete",
                                                       Bounds(414, 8, 80, 28), QStringLiteral("Delete"));
    btnColorReset = MakeOptionControl<TButton>(parent, "btnColorReset", Bounds(498, 8, 80, 28),
                                               QStringLiteral("Reset"));
    for (int i = 0; i < kColorElementCount; ++i) {
        // Fourteen panels to a column: element 17 lands in column 1, row 3, at left 12 + 158 = 170
        // and top 44 + 60 = 104.
        const int column = i / 14, row = i % 14;
        TPaintBox* panel
            = MakeOptionControl<TPaintBox>(parent, ColorElementInfos()[std::size_t(i)].Key,
                                           Bounds(12 + column * (kPanelWidth + 8),
                                                  kPanelsTop + row * kPanelStep, kPanelWidth, kPanelHeight));
        panel->Tag = int(ColorElementInfos()[std::size_t(i)].Editable);
        // The index is captured by value, so the handler keeps its own element after the loop has
        // moved on.
        panel->OnPaint = [this, i](vcl::TComponent*) { paintPanel(i); };
        panel->OnClick = [this, i](vcl::TComponent*) { ColorPanelClick(i); };
        Panels[std::size_t(i)] = panel;
    }
    imgHueSat = MakeOptionControl<TPaintBox>(parent, "imgHueSat",
                                             Bounds(kFieldLeft, kFieldTop, kFieldWidth, kFieldHeight));
    imgLum = MakeOptionControl<TPaintBox>(parent, "imgLum",
                                          Bounds(kStripLeft, kFieldTop, kStripWidth, kFieldHeight));
    // Four pixels above the strip with a height of 8, the indicator has its middle level with the
    // strip's top edge. It stands beside the strip and shares its parent, so its Top counts from
    // the parent and not from the strip.
    pnlColorsLumInd = MakeOptionControl<TShape>(parent, "pnlColorsLumInd",
                                                Bounds(kStripLeft + kStripWidth + 2, kFieldTop - 4, 12, 8));
    pnlColorsLumInd->SetBrush({0x404040, TBrushStyle::bsSolid});
    rbChangeBrushColor = MakeOptionControl<TRadioButton>(
        parent, "rbChangeBrushColor", Bounds(330, 176, 100, 22), QStringLiteral("fill color"));
    rbChangeFontColor = MakeOptionControl<TRadioButton>(
        parent, "rbChangeFontColor", Bounds(436, 176, 100, 22), QStringLiteral("text color"));
    rbChangeBrushColor->SetChecked(true);
    lblColorsStandard = MakeOptionControl<TLabel>(parent, "lblColorsStandard", Bounds(330, 210, 270, 20),
                                                  QStringLiteral("You can't edit a standard color scheme"));
    lblColorsCopyFirst = MakeOptionControl<TLabel>(parent, "lblColorsCopyFirst", Bounds(330, 232, 270, 20),
                                                   QStringLiteral("Please copy it first!"));
    clrClipboard = MakeOptionControl<TPaintBox>(parent, "clrClipboard", Bounds(330, 262, 180, 22));
    clrClipboard->SetShowHint(true);
    clrClipboard->OnPaint = [this](vcl::TComponent*) { paintClipboard(); };
    clrClipboard->OnClick = [this](vcl::TComponent*) { clrClipboardClick(); };
    // Sets the first caption and hint; without this call both would stay empty until the first
    // click on the clipboard.
    clipboardChanged();

    // Hue runs from left to right and saturation from bottom to top: the point (90, 30) has hue 90
    // / 180 = 0.5 and saturation 1 - 30 / 120 = 0.75. imgHueSatMouseMove uses the same formulas,
    // so the two must change together or the picked colour will differ from the one under the
    // cross-hair.
    field_ = QImage(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < kFieldWidth; ++x)
            field_.setPixelColor(
                x, y,
                vcl::ToQColor(HslToColor({double(x) / kFieldWidth, 1.0 - double(y) / kFieldHeight, 0.5})));
    imgHueSat->OnPaint = [this](vcl::TComponent*) { paintHueSat(); };
    imgLum->OnPaint = [this](vcl::TComponent*) { paintLum(); };

    // While filling_ is set, the change comes from the page itself and must not be taken for a
    // choice by the user.
    cbColorsSchemes->OnChange = [this](vcl::TComponent*) {
        if (!filling_)
            cbColorsSchemesCloseUp();
    };
    // Typing and pasting alike change the text, and each accepted name shows in the list at
    // once: the list holds the typed name before it drops down, with no key to wait for.
    eColorListName->OnChange = [this](vcl::TComponent*) {
        if (!filling_)
            eColorListNameChange();
    };
    btnColorsSchemeNew->OnClick = [this](vcl::TComponent*) { btnColorsSchemeNewClick(); };
    btnColorsSchemeDelete->OnClick = [this](vcl::TComponent*) { btnColorsSchemeDeleteClick(); };
    btnColorReset->OnClick = [this](vcl::TComponent*) { btnColorResetClick(); };
    // The element stays the same, but choosing it again moves the picker to the colour of the side
    // now checked.
    for (TRadioButton* button : {rbChangeBrushColor, rbChangeFontColor})
        button->OnClick = [this](vcl::TComponent*) { SelectColorPanel(selected_); };

    auto* field = new TMouseWatch(imgHueSat->Widget());
    // A press is handed on as a move with the left button held, so a plain click picks a colour
    // without any motion.
    field->OnMouseDown = [this](const TMouseInfo& m) {
        if (m.Button == mbLeft)
            imgHueSatMouseMove(mbLeft, m.X, m.Y);
    };
    field->OnMouseMove = [this](const TMouseInfo& m) { imgHueSatMouseMove(m.Buttons, m.X, m.Y); };
    auto* indicator = new TMouseWatch(pnlColorsLumInd->Widget());
    indicator->OnMouseDown = [this](const TMouseInfo& m) {
        if (m.Button == mbLeft)
            Shape1MouseDown(m.Y);
    };
    indicator->OnMouseMove = [this](const TMouseInfo& m) { Shape1MouseMove(m.Buttons, m.Y); };
    indicator->OnMouseUp = [this](const TMouseInfo&) { Shape1MouseUp(); };
    auto* strip = new TMouseWatch(imgLum->Widget());
    strip->OnMouseDown = [this](const TMouseInfo& m) {
        if (m.Button == mbLeft)
            imgLumMouseMove(mbLeft, m.Y);
    };
    strip->OnMouseMove = [this](const TMouseInfo& m) { imgLumMouseMove(m.Buttons, m.Y); };
}

// Brings list, choice and name edit in line with the manager. The flag keeps their change handlers
// quiet, since otherwise setting the text could rename a scheme and setting the index could switch
// to one. The items go in before the index, which refers to them. List positions equal the
// manager's scheme indices, and the other methods rely on that.
void TColorSchemePage::fillList()
{
    filling_ = true;
    cbColorsSchemes->SetItems(manager_.SchemeNames());
    cbColorsSchemes->SetItemIndex(manager_.CurrentIndex());
    eColorListName->SetText(manager_.SchemeName(manager_.CurrentIndex()));
    filling_ = false;
}

void TColorSchemePage::tabColorsShow()
{
    fillList();
    UpdateColorPageControls();
    SelectColorPanel(selected_);
}

void TColorSchemePage::SchemeChanged()
{
    fillList();
    UpdateColorPageControls();
}

void TColorSchemePage::tabColorsHide()
{
    manager_.StoreCurrent();
}

void TColorSchemePage::cbColorsSchemesCloseUp()
{
    const int index = cbColorsSchemes->ItemIndex();
    // With nothing chosen in the list there is no scheme to change to; filling it again puts the
    // current one back.
    if (index < 0) {
        fillList();
        return;
    }
    manager_.ChangeScheme(index);
    fillList();
    UpdateColorPageControls();
    SelectColorPanel(selected_);
}

bool TColorSchemePage::SelectSchemeByName(const QString& name)
{
    // An unknown name returns before anything is touched, so the current scheme and the controls
    // stay as they were.
    const int index = manager_.IndexOfScheme(name);
    if (index < 0)
        return false;
    manager_.ChangeScheme(index, true);
    fillList();
    UpdateColorPageControls();
    return true;
}

void TColorSchemePage::btnColorsSchemeNewClick()
{
    manager_.CopyScheme(QStringLiteral("Custom"));
    fillList();
    UpdateColorPageControls();
    SelectColorPanel(selected_);
}

void TColorSchemePage::btnColorsSchemeDeleteClick()
{
    // The last remaining scheme is kept, and the user is not even asked. UpdateColorPageControls
    // already disables the button for the first two schemes; this check also covers a direct call.
    if (manager_.Count() < 2) {
        fillList();
        return;
    }
    const int index = manager_.CurrentIndex();
    const QString question = QStringLiteral("Do you really want to delete the color scheme '")
        + manager_.SchemeName(index) + QStringLiteral("' ?");
    // Anything but a clear yes, including a closed dialog, leaves the scheme in place.
    if (vcl::Prompt().MessageBox(question, QStringLiteral("Color Manager"),
                                 vcl::MB_YESNO | vcl::MB_ICONQUESTION)
        != vcl::IDYES)
        return;
    manager_.DeleteScheme(index, true);
    fillList();
    UpdateColorPageControls();
    SelectColorPanel(selected_);
}

void TColorSchemePage::eColorListNameChange()
{
    const int index = manager_.CurrentIndex();
    // Runs on each change of the text, so half-typed names come through here too. A refused one,
    // such as the empty text while the user retypes the name, stays in the edit while the scheme
    // and the list keep the last accepted name.
    if (manager_.RenameScheme(index, eColorListName->Text()) != TSchemeNameCheck::Ok)
        return;
    // Replaces the one entry by hand instead of calling fillList, which would also set the text of
    // the edit the user is typing in. The index is set again because the items are replaced as a
    // whole.
    filling_ = true;
    QStringList names = cbColorsSchemes->Items();
    names[index] = manager_.SchemeName(index);
    cbColorsSchemes->SetItems(names);
    cbColorsSchemes->SetItemIndex(index);
    filling_ = false;
}

void TColorSchemePage::btnColorResetClick()
{
    const QString question
        = QStringLiteral("Do you want to reload the color scheme \"%1\" ?\r\n\r\nNote: You will "
                         "loose all changes")
              .arg(eColorListName->Text());
    if (vcl::Prompt().MessageBox(question, QStringLiteral("Color Manager"),
                                 vcl::MB_YESNO | vcl::MB_ICONQUESTION)
        != vcl::IDYES)
        return;
    manager_.ReapplyCurrent();
    // Moves the picker from the discarded colour to the restored one and repaints the panels.
    SelectColorPanel(selected_);
    btnColorReset->SetEnabled(false);
}

// Tells which side of the chosen element an edit goes to. For an element with one editable colour
// the element decides and the radio buttons are not consulted; they count where both sides can be
// edited.
bool TColorSchemePage::EditingFill() const
{
    const auto editable = ColorElementInfos()[std::size_t(selected_)].Editable;
    if (editable != TColorEditable::Both)
        return editable == TColorEditable::FillOnly;
    return rbChangeBrushColor->Checked();
}

void TColorSchemePage::SelectColorPanel(int element)
{
    if (element < 0 || element >= kColorElementCount)
        return;
    // Must be set before EditingFill is called below, as that looks up the element through
    // selected_.
    selected_ = element;
    // A panel of one colour only decides the choice.
    const auto editable = ColorElementInfos()[std::size_t(element)].Editable;
    const bool both = editable == TColorEditable::Both;
    rbChangeBrushColor->SetEnabled(both && !manager_.IsStandardScheme());
    rbChangeFontColor->SetEnabled(both && !manager_.IsStandardScheme());
    if (!both) {
        // Shows the forced side on the disabled buttons. An element with both colours leaves them
        // alone, so the side checked last stays in force.
        rbChangeBrushColor->SetChecked(editable == TColorEditable::FillOnly);
        rbChangeFontColor->SetChecked(editable == TColorEditable::TextOnly);
    }
    const TColorPair pair = manager_.Elements()[std::size_t(element)];
    placePicker(EditingFill() ? pair.Fill : pair.Text);
    RepaintPanels();
}

void TColorSchemePage::ColorPanelClick(int element)
{
    if (manager_.IsStandardScheme())
        return;
    // Comes before both the paste and the dialog, because EditingFill and ApplyPickerColor work on
    // the chosen element.
    SelectColorPanel(element);
    // The exchange empties the clipboard while taking its colours, so one copy serves one paste
    // and the next click opens the dialog again. An element with an editable fill only takes
    // held.Fill and ignores held.Text.
    if (clipboard_) {
        // The side the element lets the user edit takes the clipboard's colour of that side.
        const TColorPair held = *std::exchange(clipboard_, std::nullopt);
        clipboardChanged();
        ApplyPickerColor(EditingFill() ? held.Fill : held.Text);
        return;
    }
    // Has to be a copy: the live preview edits the manager's elements while the dialog is open,
    // and a reference would show the previewed colour instead of the one to go back to.
    const TColorPair before = manager_.Elements()[std::size_t(element)];
    vcl::TColor color = EditingFill() ? before.Fill : before.Text;
    if (vcl::Prompt().ChooseColorLive(color, [this](vcl::TColor shown) { ApplyPickerColor(shown); }))
        ApplyPickerColor(color);
    else if (manager_.Elements()[std::size_t(element)] != before) {
        // Cancelled: what the live preview showed goes back.
        manager_.EditElement(element, true, before.Fill);
        manager_.EditElement(element, false, before.Text);
        SelectColorPanel(element);
    }
}

void TColorSchemePage::clrClipboardClick()
{
    if (clipboard_)
        clipboard_.reset();
    else
        clipboard_ = manager_.Elements()[std::size_t(selected_)];
    clipboardChanged();
}

// Must follow each change of clipboard_, since caption and hint are stored and not worked out
// while painting. The caption is drawn by paintClipboard, hence the repaint at the end.
void TColorSchemePage::clipboardChanged()
{
    clipboardCaption_
        = clipboard_ ? QStringLiteral("click an element to paste") : QStringLiteral("click to copy color");
    clrClipboard->SetHint(
        clipboard_ ? QStringLiteral("Click an element to give it these colors, or here to forget them")
                   : QStringLiteral("Copies the colors of the chosen element"));
    clrClipboard->Invalidate();
}

void TColorSchemePage::paintClipboard()
{
    vcl::TCanvas& canvas = clrClipboard->Canvas();
    // Empty, it looks like a plain button.
    const TColorPair shown = clipboard_.value_or(TColorPair {0xE0E0E0, 0x202020});
    canvas.Brush.Color = shown.Fill;
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.FillRect(vcl::Rect(0, 0, clrClipboard->Width(), clrClipboard->Height()));
    canvas.Font.Color = shown.Text;
    // A clear brush lets the caption stand on the fill just painted, without a box of its own
    // behind the letters.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(4, 2, clipboardCaption_);
}

// For a colour that comes from outside the picker, from the dialog or the clipboard. When the
// manager reports no edit, marks, panels and "Reset" stay as they are. The scheme at index 0 does
// not enable "Reset".
void TColorSchemePage::ApplyPickerColor(vcl::TColor color)
{
    if (!manager_.EditElement(selected_, EditingFill(), color))
        return;
    btnColorReset->SetEnabled(manager_.CurrentIndex() != 0);
    placePicker(color);
    RepaintPanels();
}

void TColorSchemePage::imgHueSatMouseMove(unsigned buttons, int x, int y)
{
    if (!(buttons & vcl::mbLeft))
        return;
    const QSize size(kFieldWidth, kFieldHeight);
    // The pointer may leave the field while the button is held, so the point is clamped before hue
    // and saturation are taken from it. At (45, 30) they are 45 / 180 = 0.25 and 1 - 30 / 120 =
    // 0.75. paintLum needs both to colour the strip.
    cross_ = ClampToField(QPoint(x, y), size);
    hue_ = double(cross_.x()) / kFieldWidth;
    saturation_ = 1.0 - double(cross_.y()) / kFieldHeight;
    applyPickerMarks();
}

void TColorSchemePage::Shape1MouseDown(int y)
{
    // Remembers where inside the indicator the press fell, so that the drag keeps that point under
    // the pointer instead of jumping to the indicator's edge.
    indicatorGrabY_ = y;
}

void TColorSchemePage::Shape1MouseMove(unsigned buttons, int y)
{
    if (indicatorGrabY_ < 0 || !(buttons & vcl::mbLeft))
        return;
    // Here y counts from the indicator, which moves along with the pointer, so each move adds just
    // the distance from the grab point. Grabbed at 3 with its top at 100, a move to 8 puts the top
    // at 105, and the pointer is back at 3 within it.
    setIndicatorTop(
        ClampLumIndicatorTop(pnlColorsLumInd->Top() + y - indicatorGrabY_, kFieldTop, kFieldHeight));
    applyPickerMarks();
}

void TColorSchemePage::Shape1MouseUp()
{
    // Ends the drag. The mark is -1 because 0 is a valid grab point, the indicator's top row.
    indicatorGrabY_ = -1;
}

void TColorSchemePage::imgLumMouseMove(unsigned buttons, int y)
{
    if (!(buttons & vcl::mbLeft))
        return;
    // This y counts from the top of the strip, while the indicator's top counts from the parent,
    // so kFieldTop goes into the conversion. The height is passed because the result is a top edge
    // and not a middle.
    setIndicatorTop(LumIndicatorTopAt(y, kFieldTop, kFieldHeight, pnlColorsLumInd->Height()));
    applyPickerMarks();
}

void TColorSchemePage::setIndicatorTop(int top)
{
    pnlColorsLumInd->SetBounds(pnlColorsLumInd->Left(), top, pnlColorsLumInd->Width(),
                               pnlColorsLumInd->Height());
}

// Reads the colour from cross_ and the indicator's position, so callers must move the mark first.
// It does not call placePicker: turning the colour back into marks would lose what the colour
// cannot hold. At the dark end of the strip the colour is black, which has no hue, and the
// cross-hair would jump away under the user's hand.
void TColorSchemePage::applyPickerMarks()
{
    const vcl::TColor color = PickerColor(cross_, QSize(kFieldWidth, kFieldHeight), pnlColorsLumInd->Top(),
                                          kFieldTop, kFieldHeight);
    if (manager_.EditElement(selected_, EditingFill(), color))
        btnColorReset->SetEnabled(manager_.CurrentIndex() != 0);
    // Runs even when no edit was made, because the cross-hair or the strip's hue has changed all
    // the same.
    RepaintPanels();
}

void TColorSchemePage::UpdateColorPageControls()
{
    const bool standard = manager_.IsStandardScheme();
    eColorListName->SetEnabled(!standard);
    // The first two schemes cannot be deleted whatever their names, and standard schemes cannot be
    // deleted at any index.
    btnColorsSchemeDelete->SetEnabled(!standard && manager_.CurrentIndex() >= 2);
    for (vcl::TPaintBox* panel : Panels)
        panel->SetEnabled(!standard);
    lblColorsStandard->SetVisible(standard);
    lblColorsCopyFirst->SetVisible(standard);
    // "Reset" starts out disabled; an edit through ApplyPickerColor or applyPickerMarks enables
    // it.
    btnColorReset->SetEnabled(false);
}

void TColorSchemePage::RepaintPanels()
{
    for (vcl::TPaintBox* panel : Panels)
        panel->Invalidate();
    // The field and the strip are included because their cross-hair and hue follow the chosen
    // colour.
    imgHueSat->Invalidate();
    imgLum->Invalidate();
}

int TColorSchemePage::LumIndicatorTop() const
{
    return pnlColorsLumInd->Top();
}

// Moves the marks and stores hue and saturation for the strip, but does not repaint; both callers
// follow it with RepaintPanels.
void TColorSchemePage::placePicker(vcl::TColor color)
{
    const THsl hsl = ColorToHsl(color);
    hue_ = hsl.H;
    saturation_ = hsl.S;
    luminance_ = hsl.L;
    cross_ = HueSatPoint(hsl, QSize(kFieldWidth, kFieldHeight));
    // The "::" is needed: inside the class the plain name finds the member LumIndicatorTop, which
    // reads the position and takes no arguments.
    pnlColorsLumInd->SetBounds(pnlColorsLumInd->Left(), ::LumIndicatorTop(hsl.L, kFieldTop, kFieldHeight),
                               pnlColorsLumInd->Width(), pnlColorsLumInd->Height());
}

void TColorSchemePage::paintPanel(int element)
{
    vcl::TPaintBox* panel = Panels[std::size_t(element)];
    vcl::TCanvas& canvas = panel->Canvas();
    const TColorPair pair = manager_.Elements()[std::size_t(element)];
    canvas.Brush.Color = pair.Fill;
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.FillRect(vcl::Rect(0, 0, panel->Width(), panel->Height()));
    canvas.Font.Color = pair.Text;
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(4, 1, QString::fromLatin1(kPanelCaptions[element]));
    // Drawn last so that fill and caption do not cover it. The brush must be solid again, as the
    // caption left it clear. lighter(180) multiplies the brightness by 1.8, so a grey of 100 gets
    // a frame of 180.
    if (element == selected_) {
        // The frame over the chosen panel: its fill lightened.
        canvas.Brush.Color = vcl::FromQColor(vcl::ToQColor(pair.Fill).lighter(180));
        canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        canvas.FrameRect(vcl::Rect(0, 0, panel->Width(), panel->Height()));
    }
}

void TColorSchemePage::paintHueSat()
{
    vcl::TCanvas& canvas = imgHueSat->Canvas();
    // The stored image is drawn afresh each time, which wipes the old cross-hair; the lines go
    // onto the canvas, so field_ itself stays unmarked.
    canvas.Draw(0, 0, field_);
    // The cross-hair: a dark grey cross with a gap in its middle.
    canvas.Pen.Color = 0x404040;
    // Half of 20 is 10, so with the cross at x = 50 the level arms run from 40 to 47 and from 53
    // to 60, leaving the picked point visible.
    const int x = cross_.x(), y = cross_.y(), half = kCrossSize / 2;
    canvas.MoveTo(x - half, y);
    canvas.LineTo(x - 3, y);
    canvas.MoveTo(x + 3, y);
    canvas.LineTo(x + half, y);
    canvas.MoveTo(x, y - half);
    canvas.LineTo(x, y - 3);
    canvas.MoveTo(x, y + 3);
    canvas.LineTo(x, y + half);
}

void TColorSchemePage::paintLum()
{
    vcl::TCanvas& canvas = imgLum->Canvas();
    for (int row = 0; row < kFieldHeight; ++row) {
        // One line per row, light at the top: row 0 has luminance 1, which is white, row 60 has
        // 0.5, and the last row, 119, has 1 / 120, almost black.
        canvas.Pen.Color = HslToColor({hue_, saturation_, 1.0 - double(row) / kFieldHeight});
        canvas.MoveTo(0, row);
        canvas.LineTo(kStripWidth, row);
    }
}
