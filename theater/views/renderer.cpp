/*
 * Keeps a bitmap and its colours and raises Modified when a setter really changes one of them; an
 * equal value leaves the flag as it was, and nothing here lowers it again.
 */
#include "theater/views/renderer.h"

#include "drawing/elems.h"

TRenderer::TRenderer() : ElemList(gElemManager ? gElemManager->NewElemList() : nullptr)
{}

void TRenderer::SetSize(const vcl::TRect& Rect)
{
    if (Bitmap.Width() == Rect.Width() && Bitmap.Height() == Rect.Height())
        return;
    Modified = true;
    Bitmap.SetSize(Rect.Width(), Rect.Height());
}

void TRenderer::SetBackColor(vcl::TColor Color)
{
    if (Color != BackColor) {
        BackColor = Color;
        Modified = true;
    }
}

void TRenderer::SetTextColor(vcl::TColor Color)
{
    if (Color != TextColor) {
        TextColor = Color;
        Modified = true;
    }
}

void TRenderer::SetHighlightColor(vcl::TColor Color)
{
    if (Color != HighlightColor) {
        HighlightColor = Color;
        Modified = true;
    }
}

void TRenderer::SetColors(vcl::TColor Back, vcl::TColor Text, vcl::TColor Highlight)
{
    SetBackColor(Back);
    SetTextColor(Text);
    SetHighlightColor(Highlight);
}

void TRenderer::DrawTo(vcl::TCanvas& Canvas, const vcl::TRect& Rect)
{
    // Only the top-left corner of Rect counts: the bitmap is drawn without being stretched or cut
    // to Rect.
    Canvas.Draw(Rect.Left, Rect.Top, Bitmap.Image());
}
