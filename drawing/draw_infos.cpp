/*
 * Ties an element list's lifetime to its owner-drawn area: the constructor obtains it from
 * gElemManager or makes a private one, and the destructor unregisters it before freeing elements
 * and list.
 */
#include "drawing/draw_infos.h"

#include "drawing/elems.h"

TKXDrawInfos::TKXDrawInfos(int kind, bool registerList)
    : ElemList(registerList && gElemManager != nullptr ? gElemManager->NewElemList() : new TElemList),
      Kind(kind)
{}

TKXDrawInfos::~TKXDrawInfos()
{
    if (gElemManager != nullptr) {
        gElemManager->UnregisterElemList(ElemList);
    }
    // Once unregistered nobody else frees what the list still holds.
    ElemList->FreeElems();
    delete ElemList;
}

void TKXDrawInfos::Invalidate()
{
    Dirty = true;
}

TBitmap32* TKXDrawInfos::GetBitmap()
{
    return Bitmap.get();
}
