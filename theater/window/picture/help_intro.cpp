/*
 * Shows a small hint panel in the middle of the window for a few seconds. Show sets the text,
 * sizes and centres the panel and starts the timer, whose callback is Hide. SetPage changes the
 * text alone, so it neither reveals the panel nor prolongs its time.
 */
#include "theater/window/picture/help_intro.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

namespace {

// A light grey panel with black text reads on every colour scheme behind it.
constexpr vcl::TColor kPanelColor = 0xF0F0F0;

}  // namespace

// Members are initialised in the order of their declaration, and the label takes the panel as its
// owner, so the panel must stay declared before it.
THelpIntro::THelpIntro(vcl::TWinControl* form)
    : vcl::TComponent(form), pnlHelpIntro(new vcl::TPanel(form)),
      lblHelpIntro1(new vcl::TLabel(pnlHelpIntro)),
      tmHideHelpIntro(NewStoppedTimer(this, kHideMs, [this](vcl::TComponent*) { Hide(); }))
{
    Name = QStringLiteral("HelpIntro");
    pnlHelpIntro->Name = QStringLiteral("pnlHelpIntro");
    lblHelpIntro1->Name = QStringLiteral("lblHelpIntro1");
    tmHideHelpIntro->Name = QStringLiteral("tmHideHelpIntro");
    pnlHelpIntro->SetParent(form);
    pnlHelpIntro->SetVisible(false);
    pnlHelpIntro->SetColor(kPanelColor);
    pnlHelpIntro->SetBevelOuter(vcl::TPanel::bvLowered);
    pnlHelpIntro->Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblHelpIntro1->SetParent(pnlHelpIntro);
    lblHelpIntro1->SetCentered(true);
}

QString THelpIntro::IntroText(bool page2)
{
    return page2 ? QStringLiteral("Press F1 again to show overview")
                 : QStringLiteral("Press F1 again to show details");
}

void THelpIntro::SetPage(bool page2)
{
    lblHelpIntro1->SetCaption(IntroText(page2));
}

void THelpIntro::Show(QSize client, bool page2)
{
    SetPage(page2);
    // As wide as the longer of the two texts, so that the panel keeps its size when F1 turns
    // the page.
    const QFontMetrics metrics(lblHelpIntro1->Label()->font());
    const int textWidth
        = std::max(metrics.horizontalAdvance(IntroText(false)), metrics.horizontalAdvance(IntroText(true)));
    const int width = textWidth + 2 * kPadding;
    const int height = metrics.height() + 2 * kPadding;
    pnlHelpIntro->SetBounds((client.width() - width) / 2, (client.height() - height) / 2, width, height);
    lblHelpIntro1->SetBounds(kPadding, kPadding, textWidth, metrics.height());
    pnlHelpIntro->SetVisible(true);
    // Raised at each showing, so that sibling widgets stacked above it meanwhile do not cover it.
    pnlHelpIntro->Widget()->raise();
    // Restarting gives a repeated Show the full kHideMs again, instead of the remainder of the
    // earlier wait.
    RestartTimer(tmHideHelpIntro);
}

void THelpIntro::Hide()
{
    // Stopped here as well when the timer itself called, so one showing leads to one tick.
    tmHideHelpIntro->SetEnabled(false);
    pnlHelpIntro->SetVisible(false);
}
