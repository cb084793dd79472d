#pragma once

// The controls a shown form cuts off: every control shown in the form whose rectangle does not
// lie wholly inside the form's client area, one line each (empty when the form shows them
// all). Header only (the test links Qt Widgets).

#include "platform/vcl/forms.h"

#include "tests/support/layout_faults.h"

#include <QStringList>
#include <QWidget>

namespace zv::test {

inline QStringList ControlsOutsideClient(const vcl::TForm& form)
{
    QStringList outside;
    const QWidget* client = form.ClientWidget();
    for (const QWidget* control : client->findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(form.Widget()))
            continue;
        const QRect box(control->mapTo(client, QPoint(0, 0)), control->size());
        // A control of no size shows nothing to cut off.
        if (!box.isEmpty() && !client->rect().contains(box))
            outside.append(describeWidget(control)
                           + QStringLiteral(" at %1,%2 %3 x %4 outside the client of %5 x %6")
                                 .arg(box.x())
                                 .arg(box.y())
                                 .arg(box.width())
                                 .arg(box.height())
                                 .arg(client->width())
                                 .arg(client->height()));
    }
    return outside;
}

}  // namespace zv::test
