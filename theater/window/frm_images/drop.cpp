// The window's side of drops from other programs: the drop target on the surface while the
// window is in maxi mode; its drop host (adapters/drop_host.h) resolves the window's elements and
// does what a drop asks.

#include "theater/window/dragdrop/drop.h"
#include "platform/vcl/surface.h"
#include "theater/window/adapters/drop_host.h"
#include "theater/window/frm_images/frm_images.h"

void TFrmImages::RegisterDropTarget()
{
    if (miniPlayer_)
        return;
    if (!parts_.drop_)
        parts_.drop_ = std::make_unique<TTheaterDrop>(*parts_.dropHost_);
    parts_.drop_->RegisterDropTarget(&Surface());
}

void TFrmImages::RevokeDropTarget()
{
    if (parts_.drop_)
        parts_.drop_->RevokeDropTarget();
}
