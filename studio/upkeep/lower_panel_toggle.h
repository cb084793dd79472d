#pragma once

// The lower panel's maximise toggle (btnCloseInternetPanel) over the splitter spFilesImage:
// maximising keeps the splitter's position (in btnInternetPanelResize2's tag) and hides the
// upper pane; restoring shows both panes at exactly that position again. Main thread only.

#include <functional>

namespace vcl {
class TTwoPaneSplitter;
}

class TLowerPanelToggle {
public:
    explicit TLowerPanelToggle(vcl::TTwoPaneSplitter& spFilesImage);

    // btnCloseInternetPanel's tag is 1.
    bool Maximised() const { return maximised_; }
    // The position kept from before maximising.
    int StoredPosition() const { return storedPosition_; }
    void Toggle();

    // The toggle's face changes: the maximised glyph (btnInternetPanelResize2's) or the normal
    // one (btnInternetPanelResize's).
    std::function<void(bool maximised)> OnFaceChange;

private:
    vcl::TTwoPaneSplitter& splitter_;
    bool maximised_ = false;
    int storedPosition_ = 0;
};
