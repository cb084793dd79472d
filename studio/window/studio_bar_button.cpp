/*
 * Makes one speed button under the given owner and parent, sets its name, caption and hint, and
 * appends its widget to the layout when one is given.
 */
#include "studio/window/studio_bar_button.h"

#include "platform/vcl/std_controls.h"

#include <QBoxLayout>

vcl::TSpeedButton* StudioBarButton(vcl::TComponent* owner, QBoxLayout* bar, vcl::TWinControl* parent,
                                   const char* name, const char* caption, const char* hint)
{
    auto* button = new vcl::TSpeedButton(owner);
    button->Name = QLatin1String(name);
    button->SetParent(parent);
    button->SetCaption(QLatin1String(caption));
    button->SetHint(QLatin1String(hint));
    button->SetShowHint(true);
    if (bar)
        bar->addWidget(button->Widget());
    return button;
}
