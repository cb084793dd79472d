/*
 * Shows the hint panel after a delay, hides it again, and keeps the hover current while it shows.
 * One handler serves both hint timers: the delay's tick shows the panel and starts the display
 * time, whose tick hides it. The panel belongs to the form, the timers to this component.
 */
#include "theater/window/input/hint_panel.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

THintPanel::THintPanel(vcl::TWinControl* form, THintPanelHost& host)
    : vcl::TComponent(form), pnlHint(new vcl::TPanel(form)),
      tmHint(NewStoppedTimer(this, kHintDelayMs, [this](vcl::TComponent*) { tmHintTimer(tmHint); })),
      tmHintHide(NewStoppedTimer(this, kHintShowMs, [this](vcl::TComponent*) { tmHintTimer(tmHintHide); })),
      tmUpdateHint(NewStoppedTimer(this, kUpdateHintMs, [this](vcl::TComponent*) { tmUpdateHintTimer(); })),
      host_(host)
{
    Name = QStringLiteral("HintPanel");
    pnlHint->Name = QStringLiteral("pnlHint");
    tmHint->Name = QStringLiteral("tmHint");
    tmHintHide->Name = QStringLiteral("tmHintHide");
    tmUpdateHint->Name = QStringLiteral("tmUpdateHint");
    pnlHint->SetParent(form);
    pnlHint->SetVisible(false);
    pnlHint->SetColor(kColor);
    QWidget* widget = pnlHint->Widget();
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    widget->setPalette(palette);
}

void THintPanel::tmHintTimer(vcl::TComponent* sender)
{
    if (sender == tmHintHide) {
        // A tick that arrives after its timer was stopped is ignored.
        if (!tmHintHide->Enabled())
            return;
        tmHintHide->SetEnabled(false);
        // If the delay for another hint is already running, the panel stays up and that timer's
        // tick decides.
        if (!tmHint->Enabled())
            pnlHint->SetVisible(false);
        return;
    }
    if (!tmHint->Enabled())
        return;
    if (host_.MiniMode()) {
        Hide();
        return;
    }
    const bool enabled = host_.HintsEnabled();
    pnlHint->SetVisible(enabled);
    if (enabled)
        pnlHint->Widget()->raise();
    tmHint->SetEnabled(false);
    // Switched off before on, so that a running display time starts over for the new hint.
    tmHintHide->SetEnabled(false);
    tmHintHide->SetEnabled(enabled);
}

void THintPanel::tmUpdateHintTimer()
{
    if (!pnlHint->Visible() || !host_.HoverFollows())
        return;
    host_.MoveWithoutButtons(host_.ClientCursorPos());
}

void THintPanel::Hide()
{
    tmHint->SetEnabled(false);
    tmHintHide->SetEnabled(false);
    pnlHint->SetVisible(false);
}
