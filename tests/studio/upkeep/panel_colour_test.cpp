// Recolouring a panel through the live colour dialog.

#include "studio/upkeep/panel_colour.h"

#include "platform/vcl/prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

TEST(PanelColour, ThePanelFollowsTheDialogAndKeepsWhatItLastShowed)
{
    struct Case {
        const char* what;
        std::vector<vcl::TColor> steps;
        bool ok;
        vcl::TColor answer;
        std::vector<vcl::TColor> shown;
    };
    // In the first case the callback sees red and blue as previews and then green as the answer,
    // three calls in all. After Cancel nothing puts the white back: the panel stays red, the last
    // colour previewed.
    const Case cases[] = {
        {"previewed, then OK",
         {vcl::clRed, vcl::clBlue},
         true,
         vcl::clGreen,
         {vcl::clRed, vcl::clBlue, vcl::clGreen}},
        {"previewed, then Cancel", {vcl::clRed}, false, vcl::clNone, {vcl::clRed}},
        {"OK at once", {}, true, vcl::clYellow, {vcl::clYellow}},
        {"Cancel at once", {}, false, vcl::clNone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcl::ScriptedPrompt prompt;
        prompt.ColorChanges.push_back(c.steps);
        // A cancelled dialog is scripted by queueing no answer, so the clNone in those cases is
        // never used.
        if (c.ok)
            prompt.ColorAnswers.push_back(c.answer);
        std::vector<vcl::TColor> shown;
        EXPECT_EQ(RecolourPanelLive(vcl::clWhite, [&](vcl::TColor colour) { shown.push_back(colour); }),
                  c.ok);
        EXPECT_EQ(shown, c.shown);
        // One dialog per call; the assertion also guards the index 0 used below.
        ASSERT_EQ(prompt.Asked().size(), 1u);
        EXPECT_EQ(prompt.Asked()[0].kind, QStringLiteral("color"));
        EXPECT_EQ(prompt.Asked()[0].flags, unsigned(vcl::clWhite))
            << "the dialog starts at the panel's colour";
    }
}

TEST(PanelColour, TheSystemDialogReportsTheColourWhileItIsOpen)
{
    std::vector<vcl::TColor> shown;
    bool started = false;
    // The call below blocks until the dialog closes, so the timer has to be set first. It then
    // fires inside the dialog's own event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        started = dialog->currentColor() == QColor(Qt::white);
        dialog->setCurrentColor(Qt::red);
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    EXPECT_TRUE(RecolourPanelLive(vcl::clWhite, [&](vcl::TColor colour) { shown.push_back(colour); }));
    EXPECT_TRUE(started);
    // Only the last three reports are checked, since the dialog may report more before them. The
    // size check keeps size() - 3 from wrapping round.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 3], vcl::clRed);
    EXPECT_EQ(shown[shown.size() - 2], vcl::clBlue);
    EXPECT_EQ(shown.back(), vcl::clBlue) << "OK leaves the chosen colour";
}
