/*
 * Gives the registry's form, or null while no registry exists.
 */
#include "theater/views/view_elems.h"

#include "drawing/elems.h"
#include "platform/vcl/forms.h"

vcl::TControl* ViewCursorControl()
{
    return gElemManager ? gElemManager->Form : nullptr;
}
