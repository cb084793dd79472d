#pragma once

// Controls that show or pick a value in a range: the track bar (a slider) and the progress
// bar. Main thread only.

#include "platform/vcl/controls.h"

class QProgressBar;
class QSlider;

namespace vcl {

// A slider, horizontal unless made vertical (Min then at the top, as the class library draws
// it); OnChange runs for every change of the position, by the user or by SetPosition.
enum class TTrackBarOrientation { trHorizontal, trVertical };
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* owner);
    void SetOrientation(TTrackBarOrientation orientation);
    int Position() const;
    void SetPosition(int position);
    int Min() const;
    int Max() const;
    void SetRange(int minValue, int maxValue);
    QSlider* Slider() const;
    TNotifyEvent OnChange;
};

// A progress bar; an empty range (maximum at or below minimum) draws an empty bar.
class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    int Position() const;
    void SetPosition(int position);
    void SetRange(int minValue, int maxValue);
    QProgressBar* Bar() const;
};

}  // namespace vcl
