#pragma once

// A painter that draws into an off-screen bitmap of its own with a font and three colours, then
// puts the bitmap on the window's canvas. The album card is one. Window thread only.

#include "platform/vcl/bitmap.h"
#include "platform/vcl/graphics.h"

class TElemList;

class TRenderer {
public:
    // The element list is the registry's (none without a registry).
    TRenderer();
    virtual ~TRenderer() = default;
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    // A bitmap of another size than Rect's takes Rect's size and marks the renderer modified.
    void SetSize(const vcl::TRect& Rect);
    // Each stores a colour that differs and marks the renderer modified.
    void SetBackColor(vcl::TColor Color);
    void SetTextColor(vcl::TColor Color);
    void SetHighlightColor(vcl::TColor Color);
    void SetColors(vcl::TColor Back, vcl::TColor Text, vcl::TColor Highlight);
    // The bitmap onto Canvas with its top-left corner at Rect's.
    void DrawTo(vcl::TCanvas& Canvas, const vcl::TRect& Rect);

    vcl::TFont Font;
    bool Modified = true;
    vcl::TColor TextColor = vcl::clBlack;
    vcl::TColor BackColor = vcl::clBlack;
    vcl::TColor HighlightColor = vcl::clBlack;
    TElemList* ElemList = nullptr;  // the registry's
    vcl::TBitmap Bitmap;
};
