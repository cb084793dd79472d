#include "theater/window/options/color_scheme_page.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/build_paths.h"
#include "tests/support/layout_faults.h"
#include "theater/window/options/color_manager.h"
#include "theater/window/options/color_picker_geometry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>

#include <cmath>

// The "Colors" page on a bare sheet over a colour manager with the delivered standard schemes
// in a temporary colours folder: a standard scheme locked until copied, the copy's name, the
// live colour dialog and its cancel, the picker drawn on the chosen colour, renames refused and
// allowed, deleting the last file scheme, and the layout.

namespace {

int gPageKey = 0;

class TCountingColorHost : public TColorManagerHost {
public:
    int Changes = 0;
    void ColorsChanged() override { ++Changes; }
    void SchemeChanged() override {}
};

class ColorSchemePage : public ::testing::Test {
protected:
    ColorSchemePage()
    {
        const QDir delivered(zv::test::sourcePath("resources/graphics/Colors"));
        for (const QString& name : delivered.entryList({QStringLiteral("*.mtc")}, QDir::Files))
            QFile::copy(delivered.filePath(name), dir_.filePath(name));
        ini_.WriteString(QStringLiteral("Colors"), QStringLiteral("ColorScheme"), QStringLiteral("Jungle"));
        manager_.Create(ini_);
        sheet_.SetBounds(0, 0, 600, 340);
        page_.tabColorsShow();
    }
    int indexOf(const QString& name) const { return manager_.IndexOfScheme(name); }

    vcl::FakeClock clock_ {5'000'000};
    QTemporaryDir dir_;
    TkxIniFile ini_ {gRegistryRoot + QStringLiteral("\\ColorSchemePageTest\\") + QString::number(++gPageKey)};
    TCountingColorHost host_;
    TColorManager manager_ {nullptr, host_, dir_.path()};
    vcl::TPanel sheet_ {nullptr};
    TColorSchemePage page_ {&sheet_, manager_};
    vcl::ScriptedPrompt prompt_;
};

TEST_F(ColorSchemePage, AStandardSchemeIsLockedUntilCopied)
{
    ASSERT_EQ(page_.cbColorsSchemes->Text(), QStringLiteral("Jungle"));
    EXPECT_FALSE(page_.Panels[0]->Enabled());
    EXPECT_FALSE(page_.eColorListName->Enabled());
    EXPECT_FALSE(page_.btnColorsSchemeDelete->Enabled());
    EXPECT_TRUE(page_.lblColorsStandard->Visible());
    page_.ColorPanelClick(0);
    EXPECT_TRUE(prompt_.Asked().empty()) << "no colour dialog for a standard scheme";

    const TColorElements jungle = manager_.Elements();
    page_.btnColorsSchemeNew->Click();
    EXPECT_EQ(page_.cbColorsSchemes->Text(), QStringLiteral("Custom1"));
    EXPECT_EQ(page_.eColorListName->Text(), QStringLiteral("Custom1"));
    EXPECT_EQ(manager_.Elements(), jungle);
    EXPECT_TRUE(page_.Panels[0]->Enabled());
    EXPECT_TRUE(page_.btnColorsSchemeDelete->Enabled());
    EXPECT_TRUE(page_.rbChangeFontColor->Enabled());
    EXPECT_FALSE(page_.lblColorsStandard->Visible());

    // Deleted, the next copy takes the first free number again and never repeats a name.
    page_.btnColorsSchemeNew->Click();
    EXPECT_EQ(page_.cbColorsSchemes->Text(), QStringLiteral("Custom2"));
}

TEST_F(ColorSchemePage, TheColourDialogShowsEachChangeAtOnceAndCancelPutsItBack)
{
    page_.btnColorsSchemeNew->Click();
    const int element = 12;  // the album browser
    const TColorPair before = manager_.Elements()[element];
    prompt_.ColorChanges = {{0x0000ff, 0x00ff00}, {0x112233}};
    prompt_.ColorAnswers = {0x00ff00};
    std::vector<vcl::TColor> shown;
    host_.Changes = 0;
    page_.ColorPanelClick(element);
    EXPECT_EQ(manager_.Elements()[element].Fill, 0x00ff00u);
    EXPECT_EQ(manager_.Elements()[element].Text, before.Text);
    EXPECT_GE(host_.Changes, 2) << "each change reached the window";
    EXPECT_TRUE(page_.btnColorReset->Enabled());

    page_.rbChangeFontColor->Click();
    page_.ColorPanelClick(element);  // changes to 0x112233 and is cancelled
    EXPECT_EQ(manager_.Elements()[element].Text, before.Text);
    EXPECT_EQ(manager_.Elements()[element].Fill, 0x00ff00u);
}

TEST_F(ColorSchemePage, ThePickerIsDrawnOnTheChosenColour)
{
    page_.btnColorsSchemeNew->Click();
    const struct {
        int element;
        bool fill;
    } cases[] = {{2, true}, {9, false}, {26, true}};
    for (const auto& c : cases) {
        page_.rbChangeBrushColor->SetChecked(c.fill);
        page_.rbChangeFontColor->SetChecked(!c.fill);
        page_.SelectColorPanel(c.element);
        const TColorPair pair = manager_.Elements()[std::size_t(c.element)];
        const THsl wanted = ColorToHsl(c.fill ? pair.Fill : pair.Text);
        const QImage field = page_.imgHueSat->PaintToImage();
        const QPoint cross = page_.CrossHair();
        // The cross's gap shows the field where it points: the colour's hue and saturation.
        const THsl under = ColorToHsl(vcl::FromQColor(field.pixelColor(
            std::min(cross.x(), field.width() - 1), std::min(cross.y(), field.height() - 1))));
        if (wanted.S > 0.05) {
            const double hueDistance = std::fabs(under.H - wanted.H);
            EXPECT_LT(std::min(hueDistance, 1 - hueDistance), 0.02) << c.element;
        }
        EXPECT_NEAR(under.S, wanted.S, 0.03) << c.element;
        // The dark cross is drawn above or below the gap (a grey colour's cross sits on the
        // field's lower edge).
        const int x = std::min(cross.x(), field.width() - 1);
        const int beside = cross.y() >= 6 ? cross.y() - 6 : cross.y() + 6;
        EXPECT_EQ(vcl::FromQColor(field.pixelColor(x, beside)), 0x404040u) << c.element;
        // The indicator stays by the strip.
        const int top = page_.LumIndicatorTop(), strip = page_.imgLum->Top();
        EXPECT_GE(top, strip - 4);
        EXPECT_LE(top, strip + page_.imgLum->Height() - 4);
    }
}

TEST_F(ColorSchemePage, RefusedNamesLeaveTheSchemeAndTheLastFileSchemeGoesToTheOneBefore)
{
    page_.btnColorsSchemeNew->Click();
    const int index = manager_.CurrentIndex();
    for (const QString& name :
         {QStringLiteral("../x"), QString(), QStringLiteral(".hidden"), QStringLiteral("jungle")}) {
        page_.eColorListName->SetText(name);
        EXPECT_EQ(manager_.SchemeName(index), QStringLiteral("Custom1")) << name.toStdString();
    }
    page_.eColorListName->SetText(QStringLiteral("Mine"));
    EXPECT_EQ(manager_.SchemeName(index), QStringLiteral("Mine"));
    EXPECT_EQ(page_.cbColorsSchemes->Items().at(index), QStringLiteral("Mine"));

    ASSERT_EQ(index, manager_.Count() - 1);
    prompt_.MessageAnswers = {vcl::IDNO, vcl::IDYES};
    page_.btnColorsSchemeDelete->Click();
    EXPECT_EQ(manager_.Count() - 1, index);
    page_.btnColorsSchemeDelete->Click();
    EXPECT_EQ(indexOf(QStringLiteral("Mine")), -1);
    EXPECT_EQ(manager_.CurrentIndex(), index - 1);
    EXPECT_EQ(page_.cbColorsSchemes->ItemIndex(), index - 1);
    ASSERT_EQ(prompt_.Asked().size(), 2u);
    EXPECT_TRUE(prompt_.Asked()[0].text.endsWith(QStringLiteral("'Mine' ?")));
    EXPECT_EQ(prompt_.Asked()[0].caption, QStringLiteral("Color Manager"));
}

void pickerMouse(vcl::TControl* control, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, control->Widget()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(control->Widget(), &event);
}

// A drag over the field, of the indicator and on the strip: each point the mouse reaches is the
// element's colour at once, the marks kept to the field and the strip.
TEST_F(ColorSchemePage, DraggingInThePickerColoursTheChosenElementAsItGoes)
{
    page_.btnColorsSchemeNew->Click();
    const int element = 12;
    page_.rbChangeBrushColor->Click();
    page_.SelectColorPanel(element);
    const QSize field(page_.imgHueSat->Width(), page_.imgHueSat->Height());
    const int stripTop = page_.imgLum->Top(), stripHeight = page_.imgLum->Height();
    const auto expected = [&] {
        return PickerColor(page_.CrossHair(), field, page_.LumIndicatorTop(), stripTop, stripHeight);
    };
    // Half way up the strip, so the field's hue and saturation show.
    pickerMouse(page_.imgLum, QEvent::MouseButtonPress,
                {5, stripHeight / 2 - page_.pnlColorsLumInd->Height() / 2}, Qt::LeftButton);
    pickerMouse(page_.imgLum, QEvent::MouseButtonRelease, {5, 0}, Qt::NoButton);
    ASSERT_EQ(page_.LumIndicatorTop(), stripTop - 4 + stripHeight / 2);

    const struct {
        QPoint to;
        QPoint cross;
    } fieldMoves[] = {{{30, 20}, {30, 20}}, {{90, 60}, {90, 60}}, {{500, -20}, {field.width(), 0}}};
    pickerMouse(page_.imgHueSat, QEvent::MouseButtonPress, fieldMoves[0].to, Qt::LeftButton);
    for (const auto& move : fieldMoves) {
        pickerMouse(page_.imgHueSat, QEvent::MouseMove, move.to, Qt::LeftButton);
        EXPECT_EQ(page_.CrossHair(), move.cross);
        EXPECT_EQ(manager_.Elements()[element].Fill, expected()) << move.to.x();
    }
    pickerMouse(page_.imgHueSat, QEvent::MouseButtonRelease, {500, -20}, Qt::NoButton);
    // The strip shows the cross's hue (all the way right is red again) at full saturation.
    const QImage strip = page_.imgLum->PaintToImage();
    const THsl middle = ColorToHsl(vcl::FromQColor(strip.pixelColor(2, stripHeight / 2)));
    EXPECT_LT(std::min(middle.H, 1 - middle.H), 0.02);
    EXPECT_NEAR(middle.S, 1.0, 0.03);

    // A move without the button changes nothing.
    const vcl::TColor held = manager_.Elements()[element].Fill;
    pickerMouse(page_.imgHueSat, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(manager_.Elements()[element].Fill, held);
    EXPECT_EQ(page_.CrossHair(), QPoint(field.width(), 0));

    // The indicator dragged by 30 pixels, then past both ends of the strip.
    const struct {
        int by;
        int top;
    } drags[] = {
        {30, stripTop - 4 + stripHeight / 2 + 30}, {-1000, stripTop - 4}, {1000, stripTop + stripHeight - 4}};
    for (const auto& drag : drags) {
        pickerMouse(page_.pnlColorsLumInd, QEvent::MouseButtonPress, {3, 2}, Qt::LeftButton);
        pickerMouse(page_.pnlColorsLumInd, QEvent::MouseMove, {3, 2 + drag.by}, Qt::LeftButton);
        pickerMouse(page_.pnlColorsLumInd, QEvent::MouseButtonRelease, {3, 2 + drag.by}, Qt::NoButton);
        EXPECT_EQ(page_.LumIndicatorTop(), drag.top) << drag.by;
        EXPECT_EQ(manager_.Elements()[element].Fill, expected()) << drag.by;
    }
    EXPECT_EQ(manager_.Elements()[element].Fill, 0u) << "the strip's bottom is black";
    // The indicator follows only a drag that began on it.
    pickerMouse(page_.pnlColorsLumInd, QEvent::MouseMove, {3, -500}, Qt::LeftButton);
    EXPECT_EQ(page_.LumIndicatorTop(), stripTop + stripHeight - 4);
}

TEST_F(ColorSchemePage, DraggingInThePickerLeavesAStandardSchemeAsItIs)
{
    const TColorElements jungle = manager_.Elements();
    pickerMouse(page_.imgHueSat, QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton);
    pickerMouse(page_.imgLum, QEvent::MouseButtonPress, {5, 10}, Qt::LeftButton);
    EXPECT_EQ(manager_.Elements(), jungle);
}

TEST_F(ColorSchemePage, EveryControlShowsWholeAndApart)
{
    page_.btnColorsSchemeNew->Click();
    sheet_.Widget()->show();
    EXPECT_EQ(zv::test::LayoutFaults(sheet_.Widget()).join(QLatin1Char('\n')).toStdString(), "");
    sheet_.Widget()->grab().save(zv::test::buildPath("options-colors.png"));
}

}  // namespace
