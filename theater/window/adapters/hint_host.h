#pragma once

// THintHost: the theater window's answers to its hint panel (the display mode, the registry's
// hints switch, the moment, the resting cursor handed on as a move). It touches only what its
// constructor is given. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/input/hint_panel.h"

class TTheaterMouse;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;

class THintHost final : public THintPanelHost {
public:
    THintHost(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
              TWindowPart<TTheaterMouse> mouse);

    bool MiniMode() const override;
    bool HintsEnabled() const override;
    bool HoverFollows() const override;
    vcl::TPoint ClientCursorPos() const override;
    void MoveWithoutButtons(const vcl::TPoint& point) override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    TWindowPart<TTheaterMouse> mouse_;
};
