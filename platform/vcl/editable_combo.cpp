#include "platform/vcl/editable_combo.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace vcl {
namespace {

// Qt gives a combo's line edit a completer of the combo's items unless it has one already:
// every editable combo holds this one, which completes nothing, until it is first used.
QCompleter* waitingCompleter()
{
    static QPointer<QCompleter> waiting;
    if (!waiting)
        waiting = new QCompleter(QCoreApplication::instance());
    return waiting;
}

// Gives the combo the completer Qt would have given it, before the focus or the first key
// reaches the combo or its line edit.
class TCompleterAtFirstUse final : public QObject {
public:
    explicit TCompleterAtFirstUse(QComboBox* combo) : QObject(combo), combo_(combo)
    {
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::InputMethod)
            return false;
        combo_->removeEventFilter(this);
        combo_->lineEdit()->removeEventFilter(this);
        auto* completer = new QCompleter(combo_->model(), combo_->lineEdit());
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        completer->setCompletionColumn(combo_->modelColumn());
        combo_->setCompleter(completer);
        deleteLater();
        return false;
    }

private:
    QComboBox* combo_;
};

}  // namespace

QComboBox* NewComboBox(bool editable)
{
    auto* combo = new QComboBox;
    if (!editable)
        return combo;
    auto* edit = new QLineEdit(combo);
    edit->setPalette(combo->palette());
    edit->setCompleter(waitingCompleter());
    combo->setLineEdit(edit);
    combo->adjustSize();
    new TCompleterAtFirstUse(combo);
    return combo;
}

}  // namespace vcl
