#include "platform/vcl/editable_combo.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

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

// A combo that can take the size Qt's AdjustToMinimumContentsLengthWithIcon gives, which Qt
// sets only by making the drop-down list at once.
class TComboWidget final : public QComboBox {
public:
    bool SizedByContentsLength = false;

    QSize sizeHint() const override
    {
        return SizedByContentsLength ? contentsLengthSize() : QComboBox::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        return SizedByContentsLength ? contentsLengthSize() : QComboBox::minimumSizeHint();
    }

private:
    // Qt's rule for both sizes: the minimum contents length in 'X's with room for an icon
    // (whatever the items), at least the placeholder, one line of text or an icon high, and
    // the style's frame and button around that.
    QSize contentsLengthSize() const
    {
        const QFontMetrics& metrics = fontMetrics();
        const QSize icon = iconSize();
        int width = minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4;
        if (!placeholderText().isEmpty())
            width = std::max(width, metrics.boundingRect(placeholderText()).width());
        const int height = std::max(int(std::ceil(QFontMetricsF(metrics).height())), 14) + 2;
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                         QSize(width, std::max(height, icon.height() + 2)), this);
    }
};

}  // namespace

QComboBox* NewComboBox(bool editable)
{
    auto* combo = new TComboWidget;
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

void SizeByContentsLength(QComboBox* combo, int characters)
{
    combo->setMinimumContentsLength(characters);
    if (auto* own = dynamic_cast<TComboWidget*>(combo)) {
        own->SizedByContentsLength = true;
        combo->updateGeometry();
        return;
    }
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

}  // namespace vcl
