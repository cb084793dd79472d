#pragma once

// What a window built in code shows wrongly, found from the geometry Qt drew it with: a caption
// wider or taller than its control (cut off), a control reaching out of its parent, or two
// controls of one parent lying over each other. Only controls shown in the window count. For
// the window tests of dialogs laid out by coordinates; header only (the test links Qt Widgets).

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace zv::test {

inline QString describeWidget(const QWidget* widget)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    const QString name = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// The faults among the controls shown in `window` below `parent` (the window itself when null),
// one line each.
inline QStringList LayoutFaults(const QWidget* window, const QWidget* parent = nullptr)
{
    if (parent == nullptr)
        parent = window;
    QStringList faults;
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() == false && child->isVisibleTo(window))
            shown.push_back(child);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* widget = shown[i];
        const QRect box = widget->geometry();
        if (!parent->rect().contains(box))
            faults.append(describeWidget(widget) + QStringLiteral(" reaches out of ")
                          + describeWidget(parent));
        const bool captioned
            = qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget);
        const QSize needs = widget->sizeHint();
        const QString sizes = QStringLiteral(" (needs %1 x %2, has %3 x %4)")
                                  .arg(needs.width())
                                  .arg(needs.height())
                                  .arg(box.width())
                                  .arg(box.height());
        if (captioned && needs.width() > box.width())
            faults.append(describeWidget(widget) + QStringLiteral(" is cut off at the right") + sizes);
        if (captioned && needs.height() > box.height())
            faults.append(describeWidget(widget) + QStringLiteral(" is cut off at the bottom") + sizes);
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (box.intersects(shown[j]->geometry()))
                faults.append(describeWidget(widget) + QStringLiteral(" and ") + describeWidget(shown[j])
                              + QStringLiteral(" lie over each other"));
        faults.append(LayoutFaults(window, widget));
    }
    return faults;
}

}  // namespace zv::test
