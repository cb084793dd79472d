#pragma once

// The hint panel and its timers. The element registry writes a hovered element's hint into
// pnlHint and starts tmHint; 750 ms later the panel shows, while hints are on, for 5 s
// (tmHintHide). While it shows, tmUpdateHint hands the resting cursor to the window's mouse
// handling every 300 ms, so that the hint follows the element under the cursor as the content
// below it changes. The panel lets the mouse through: a move over it is a move over the window,
// and it never blocks hovering. Window thread; the timers on the replaceable clock.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"

namespace vcl {
class TPanel;
class TTimer;
class TWinControl;
}  // namespace vcl

class THintPanelHost {
public:
    virtual ~THintPanelHost() = default;
    virtual bool MiniMode() const = 0;
    // The element registry's hints-enabled state.
    virtual bool HintsEnabled() const = 0;
    // The window runs as the theater, its first show is done, it is not closing and the
    // application is active.
    virtual bool HoverFollows() const = 0;
    virtual vcl::TPoint ClientCursorPos() const = 0;
    // A move without buttons at the client point: the window's mouse handling, then the
    // registry's look at the element under it.
    virtual void MoveWithoutButtons(const vcl::TPoint& point) = 0;
};

class THintPanel : public vcl::TComponent {
public:
    static constexpr int kHintDelayMs = 750;
    static constexpr int kHintShowMs = 5000;
    static constexpr int kUpdateHintMs = 300;
    // A light yellow (red 250, green 251, blue 202).
    static constexpr vcl::TColor kColor = 13302778;

    // The panel is a hidden child of the form, above what the form draws.
    THintPanel(vcl::TWinControl* form, THintPanelHost& host);

    vcl::TPanel* pnlHint;  // owned by the form
    vcl::TTimer* tmHint;  // owned; started by the registry
    vcl::TTimer* tmHintHide;  // owned
    vcl::TTimer* tmUpdateHint;  // owned; on while the window shows in theater mode

    // One handler for both hint timers (the sender says which fired).
    void tmHintTimer(vcl::TComponent* sender);
    void tmUpdateHintTimer();
    // Hidden at once, both hint timers stopped.
    void Hide();

private:
    THintPanelHost& host_;
};
