#pragma once

// The base of an owner-drawn area that paints into a bitmap of its own and registers its hit
// elements in a list of its own: the area's rectangle, bitmap, element list and dirty flag.
// Window thread only.

#include "drawing/bitmap32.h"
#include "drawing/elem.h"

#include <memory>

class TKXDrawInfos {
public:
    // With Register the element list is made by gElemManager, so that its hit tests see the
    // elements; otherwise the list is private and the registry never sees it.
    TKXDrawInfos(int Kind, bool Register);
    // Frees the bitmap, unregisters the list (harmless for a private one) and frees it with
    // the elements still in it.
    virtual ~TKXDrawInfos();
    TKXDrawInfos(const TKXDrawInfos&) = delete;
    TKXDrawInfos& operator=(const TKXDrawInfos&) = delete;

    virtual void Invalidate();
    // The info keeps the bitmap.
    virtual TBitmap32* GetBitmap();

    bool Dirty = false;
    vcl::TRect Rect;
    std::unique_ptr<TBitmap32> Bitmap = std::make_unique<TBitmap32>();
    // Owned.
    TElemList* ElemList;
    int Tag = 0;
    int Kind;
};
