#pragma once

// The theater window's surface input handed to the element registry (gElemManager): mouse
// moves, presses, releases, double clicks, wheel turns and keys, in client coordinates, and
// the registry's drag tracker started when the mouse moves more than 4 pixels from a press.
// Nothing reaches the registry while the program closes. Window thread only.

#include "platform/vcl/graphics.h"

#include <QObject>

class QWidget;

class TWindowInput : public QObject {
public:
    explicit TWindowInput(QWidget& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackDrag(const vcl::TPoint& point);

    vcl::TPoint downPoint_ {-10000, -10000};
};
