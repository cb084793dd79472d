#pragma once

// The speed buttons of the studio window's bars: named, captioned, with a hint shown, added to
// the end of the bar's layout (a null bar: placed by the caller).

class QBoxLayout;

namespace vcl {
class TComponent;
class TSpeedButton;
class TWinControl;
}  // namespace vcl

vcl::TSpeedButton* StudioBarButton(vcl::TComponent* owner, QBoxLayout* bar, vcl::TWinControl* parent,
                                   const char* name, const char* caption, const char* hint);
