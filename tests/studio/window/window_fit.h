#pragma once

// What a person would see cut off in a shown window: captions wider than their button or tab,
// and controls that reach past the control that holds them.

#include "platform/vcl/controls.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QWidget>

namespace zv::test {

// The names of the controls a form and the components it owns hold, by widget, so that a
// fault names the control; a widget of no control is named by its nearest named holder.
inline QString ControlName(const QHash<QWidget*, QString>& names, QWidget* widget)
{
    QString suffix;
    for (QWidget* up = widget; up; up = up->parentWidget()) {
        if (names.contains(up))
            return names.value(up) + suffix;
        suffix = QStringLiteral("/") + QString::fromLatin1(up->metaObject()->className()) + suffix;
    }
    return suffix;
}

inline void CollectControlNames(const vcl::TComponent& owner, QHash<QWidget*, QString>& names)
{
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const vcl::TComponent* component = owner.Components(i);
        if (const auto* control = dynamic_cast<const vcl::TControl*>(component); control && control->Widget())
            names.insert(control->Widget(), component->Name);
        CollectControlNames(*component, names);
    }
}

// One line per shown button or tab whose caption is wider than the control.
inline QStringList CutCaptions(QWidget* window, const QHash<QWidget*, QString>& names = {})
{
    QStringList cut;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        if (button->width() < needed)
            cut << QStringLiteral("%1 \"%2\" (%3 < %4)")
                       .arg(ControlName(names, button), button->text())
                       .arg(button->width())
                       .arg(needed);
    }
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (!tabs->isVisible())
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            const int needed = tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))
                + tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            if (tabs->tabRect(i).width() < needed || tabs->tabRect(i).right() > tabs->width())
                cut << QStringLiteral("tab \"%1\" (%2 < %3)")
                           .arg(tabs->tabText(i))
                           .arg(tabs->tabRect(i).width())
                           .arg(needed);
        }
    }
    return cut;
}

// One line per shown control that reaches past the control holding it. What a scroll area
// shows may lie anywhere in its content, so the content of scroll areas is left out.
inline QStringList ControlsPastTheirHolder(QWidget* window, const QHash<QWidget*, QString>& names)
{
    QStringList past;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        QWidget* holder = child->parentWidget();
        if (!child->isVisible() || child->isWindow() || !holder || child->width() <= 0
            || child->height() <= 0)
            continue;
        bool scrolled = false;
        for (QWidget* up = holder; up && up != window && !scrolled; up = up->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget()))
                scrolled = up == area->viewport();
        if (scrolled || holder->rect().contains(child->geometry()))
            continue;
        const QRect g = child->geometry();
        past << QStringLiteral("%1 at %2,%3 %4x%5 in %6 (%7x%8)")
                    .arg(ControlName(names, child))
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(ControlName(names, holder))
                    .arg(holder->width())
                    .arg(holder->height());
    }
    return past;
}

// One line per shown button, box or edit lower than a line of its text: squeezed by a holder
// with too little height. (A box's own edit is the box's to size.)
inline QStringList SqueezedControls(QWidget* window, const QHash<QWidget*, QString>& names)
{
    QStringList squeezed;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const bool texted = qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child)
            || qobject_cast<QLineEdit*>(child);
        if (!texted || !child->isVisible() || qobject_cast<QComboBox*>(child->parentWidget()))
            continue;
        const int needed = std::min(child->minimumSizeHint().height(), child->fontMetrics().height());
        if (child->height() < needed)
            squeezed << QStringLiteral("%1 is %2 px high (< %3)")
                            .arg(ControlName(names, child))
                            .arg(child->height())
                            .arg(needed);
    }
    return squeezed;
}

}  // namespace zv::test
