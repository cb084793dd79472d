#pragma once

// The elements a fresh paint of the theater window registers, searched the way a test finds
// what the user would point at: a star, a button, a row.

#include "drawing/elems.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/frm_images/frm_images.h"

#include <functional>

namespace zv::test {

// The first element of a fresh paint that passes the test (the registered lists first, each in
// order, then the pool); null when none does.
inline TElem* FindPaintedElem(TFrmImages& window, const std::function<bool(const TElem&)>& test)
{
    window.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    for (TElemList* list : gElemManager->ElemLists)
        for (int i = 0; i < list->Count(); ++i)
            if (TElem* e = list->GetElem(i); e && test(*e))
                return e;
    for (int i = 0; i < gElemManager->PoolIndex; ++i)
        if (TElem* e = gElemManager->PoolSlot(i); e && test(*e))
            return e;
    return nullptr;
}

}  // namespace zv::test
