/*
 * Shows a small wait window and runs one piece of work from its timer. ShowAndRun builds the form,
 * fills its labels, starts the timer and then pumps messages itself. The tick calls the worker,
 * stores the result and closes the form, which ends the loop and hands the result back. The worker
 * runs on the same thread, so nothing is painted during it unless it handles messages itself.
 */
#include "foundation/gui/message_form.h"

#include "foundation/gui/window_helpers.h"
#include "platform/vcl/clock/message_pump.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include <QLabel>
#include <QPointer>

// Both colours are read when ShowAndRun builds a form, so a change shows from the next form on.
vcl::TColor gMessageFormColor = vcl::clBlack;
vcl::TColor gMessageFormTextColor = vcl::clWhite;

namespace {

constexpr int kClientWidth = 312;
constexpr int kClientHeight = 59;
constexpr int kLineHeight = 18;
constexpr int kPumpMs = 10;

void styleLabel(vcl::TLabel& label, const vcl::TFont& font)
{
    label.SetCentered(true);
    label.Label()->setFont(font.ToQFont());
    QPalette palette = label.Label()->palette();
    palette.setColor(QPalette::WindowText, vcl::ToQColor(font.Color));
    label.Label()->setPalette(palette);
}

}  // namespace

TfrmMessage::TfrmMessage() : TForm(nullptr, QStringLiteral("TfrmMessage"))
{
    Name = QStringLiteral("frmMessage");
    SetBorderStyle(vcl::bsNone);
    SetFormStyle(vcl::fsStayOnTop);
    SetCursor(vcl::crHourGlass);
    SetClientSize(kClientWidth, kClientHeight);
    Shape1 = new vcl::TShape(this);
    Shape1->Name = QStringLiteral("Shape1");
    Shape1->SetParent(this);
    Shape1->SetBounds(0, 0, kClientWidth, kClientHeight);
    Shape1->SetBrush({vcl::clWhite, vcl::TBrushStyle::bsClear});
    const auto line = [this](const char* name, int top) {
        auto* label = new vcl::TLabel(this);
        label->Name = QString::fromLatin1(name);
        label->SetParent(this);
        label->SetBounds(0, top, kClientWidth, kLineHeight);
        return label;
    };
    lbl1 = line("lbl1", 10);
    // The tops work out as 10 for lbl1, 59 - 10 - 18 = 31 for lbl2 and 41 / 2 = 20 for lbl3, so
    // the pair keeps equal margins.
    lbl2 = line("lbl2", kClientHeight - 10 - kLineHeight);
    lbl3 = line("lbl3", (kClientHeight - kLineHeight) / 2);
    Timer1 = new vcl::TTimer(this);
    Timer1->Name = QStringLiteral("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(100);
    Timer1->SetOnTimer([this](vcl::TComponent*) { Timer1Timer(); });
}

void TfrmMessage::Timer1Timer()
{
    if (!Timer1->Enabled())
        return;
    // Switched off before the work: a worker that handles messages would otherwise be started
    // again by the next tick.
    Timer1->SetEnabled(false);
    if (!worker_)
        return;
    result_ = worker_(argument_);
    Close();
}

bool TfrmMessage::ShowAndRun(vcl::TForm* Parent, const QString& Line1, const QString& Line2, TWorker Worker,
                             int Argument)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<TfrmMessage> form(new TfrmMessage());
    form->SetColor(gMessageFormColor);
    vcl::TForm* main = vcl::Application().MainForm();
    form->Font = main && main != form.get() ? main->Font : vcl::TFont();
    form->Font.Color = gMessageFormTextColor;
    for (vcl::TLabel* label : {form->lbl1, form->lbl2, form->lbl3})
        styleLabel(*label, form->Font);
    const bool twoLines = !Line1.isEmpty() && !Line2.isEmpty();
    form->lbl1->SetVisible(twoLines);
    form->lbl2->SetVisible(twoLines);
    form->lbl3->SetVisible(!twoLines);
    if (twoLines) {
        form->lbl1->SetCaption(Line1);
        form->lbl2->SetCaption(Line2);
    } else {
        form->lbl3->SetCaption(Line1);
    }
    form->worker_ = std::move(Worker);
    form->argument_ = Argument;
    CenterControl(Parent, form.get(), false, true, true);
    form->Shape1->SetPen({gMessageFormTextColor, 1, vcl::TPenStyle::psSolid});
    form->result_ = false;
    form->Show();
    // Started after Show, so the loop has the interval to paint the form before the worker blocks
    // it.
    form->Timer1->SetEnabled(true);
    // The parent may close (and be freed) while the loop runs: it is only watched, never used.
    const QPointer<QWidget> parent = Parent ? Parent->Widget() : nullptr;
    // The pointer is null both without a parent and after its deletion; this flag tells the two
    // apart. A parent hidden from the start counts as gone only when it is deleted.
    const bool hadParent = parent;
    const bool parentShown = parent && parent->isVisible();
    const auto parentGone = [&] { return hadParent && (!parent || (parentShown && !parent->isVisible())); };
    while (form->Showing() && !vcl::Application().Terminated() && !parentGone()) {
        vcl::ProcessMessages();
        // The messages just handled may have run the worker and closed the form; then there is
        // nothing left to wait for.
        if (form->Showing())
            vcl::WaitMessage(kPumpMs);
    }
    return form->result_;
}
