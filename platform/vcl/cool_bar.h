#pragma once

// TCoolBar: a bar of bands, each holding one control (a tool bar, a panel). Bands run from
// left to right; a band with Break starts a new row. A hidden band takes no room, and the
// bar's height follows its rows. Main thread only.

#include "platform/vcl/controls.h"

#include <vector>

class QGridLayout;

namespace vcl {

class TCoolBar;

class TCoolBand {
public:
    TControl* Control() const { return control_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Break() const { return break_; }
    void SetBreak(bool brk);

private:
    friend class TCoolBar;
    TCoolBand(TCoolBar* bar, TControl* control) : bar_(bar), control_(control) {}
    TCoolBar* bar_;
    TControl* control_;
    bool visible_ = true;
    bool break_ = true;
};

class TCoolBar : public TWinControl {
public:
    explicit TCoolBar(TComponent* owner);
    ~TCoolBar() override;

    // Places the control on the bar in a new last band (which starts a new row).
    TCoolBand* AddBand(TControl* control);
    int BandCount() const { return int(bands_.size()); }
    TCoolBand* Bands(int index) const { return bands_.at(size_t(index)).get(); }

private:
    friend class TCoolBand;
    void arrange();

    std::vector<std::unique_ptr<TCoolBand>> bands_;
};

}  // namespace vcl
