#pragma once

// A views' surface's input handed to the element registry (gElemManager), as the theater window
// and the views' hosts drive it: mouse moves, presses, releases, double clicks, wheel turns and
// keys, in client coordinates, and the registry's drag tracker started when the mouse moves
// more than 4 pixels from a press. Nothing reaches the registry while the program closes.
// Owned by the surface; window thread only.

#include "platform/vcl/graphics.h"

#include <QObject>

class QWidget;

class TSurfaceInput : public QObject {
public:
    explicit TSurfaceInput(QWidget& surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackDrag(const vcl::TPoint& point);

    vcl::TPoint downPoint_ {-10000, -10000};
};
