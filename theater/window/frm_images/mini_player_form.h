#pragma once

// The mini player TfrmMiniPlayer: the theater window in mini-player mode (display mode 1). It
// has no library, no workers and no album browser of its own: it shows the play bar over the
// snapshots a running theater sends it (it joins with "Zorvane-ClientAdd" at its first show)
// and sends its commands to that theater. Main thread only.

#include "theater/window/frm_images/frm_images.h"

class TfrmMiniPlayer : public TFrmImages {
public:
    explicit TfrmMiniPlayer(const QStringList& arguments) : TFrmImages(arguments, true) {}
};
