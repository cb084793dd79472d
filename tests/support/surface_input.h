#pragma once

// The views' test host's input: its surface's mouse moves, presses, releases, double clicks,
// wheel turns and keys handed straight to the element registry (gElemManager), in client
// coordinates, and the registry's drag tracker started when the mouse moves more than 4 pixels
// from a press. The theater window's own mouse rules (theater/window/input/mouse_input.h) are not
// the host's: it stands without a window. Nothing reaches the registry while the program
// closes. Owned by the surface; window thread only.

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
