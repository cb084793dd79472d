#pragma once

#include "platform/vcl/graphics.h"

#include <memory>

class TBitmap32;
class TMainPicture;
class TModelItem;
class TPicInfo;
class TSizedCopies;

namespace vcl {
class TCanvas;
}

// How the theater's painting code draws the picture of an item of a picture kind into a
// rectangle: the manager finds or creates the record, starts a load when needed, falls back to
// a placeholder, draws with the requested transparency and writes the status over it. The
// painting code never touches picture files. Window thread.

// Where to draw: a window canvas (a VCL bitmap's canvas included) or a 32-bit bitmap. With
// Copies a picture scaled onto the canvas is drawn from its kept copy at that size.
struct TPictureTarget {
    vcl::TCanvas* Canvas = nullptr;
    TBitmap32* Bitmap = nullptr;
    TSizedCopies* Copies = nullptr;
};

// Draws the item's picture of the kind; returns the record drawn from (null for no item).
// pickOnly shows picture `index` without changing the record's current one; draft draws with the
// draft filter into the aspect-fitted rectangle; index -1 is the current picture (kind 2);
// noDraw only makes sure the record is loaded, counted and has a picture or placeholder; alpha
// 255 is opaque; focus marks the call that paints the main picture (the item's artist record
// becomes the shown one). Calls without focus show the first picture.
TPicInfo* DrawItemPicture(TMainPicture& main, const TPictureTarget& target, vcl::TRect rect, bool pickOnly,
                          bool draft, int index, bool noDraw, int alpha, bool focus, int kind,
                          TModelItem* item);
// The same for the item's artist pictures (kind 3); the record drawn becomes the shown artist
// record, and with focus the item's album record becomes the shown album record.
TPicInfo* DrawArtistPicture(TMainPicture& main, const TPictureTarget& target, vcl::TRect rect, bool pickOnly,
                            bool draft, int index, bool noDraw, int alpha, bool focus, TModelItem* item);
// The first picture of the item's record, scaled into the rectangle (bands in the kind's
// background colour).
void DrawFirstPicture(TMainPicture& main, vcl::TCanvas& canvas, const vcl::TRect& rect, int kind,
                      TModelItem* item);
// Only the texts of the item's record, in the given colour ("no album" without a record).
void DrawPicture(TMainPicture& main, TModelItem* item, int kind, vcl::TColor color, const vcl::TRect& rect,
                 vcl::TCanvas& canvas);
// Draws one decoded picture (without `inset` on each side) and the record's status overlay. An
// empty rectangle (right edge 0) is the picture's own size. Alpha 255 draws opaque even over
// transparent pixels; a lower alpha blends the whole picture uniformly. A canvas gets a plain
// copy. Without a picture the placeholder is drawn with its background.
void DrawRecordPicture(TMainPicture& main, TPicInfo* record, TModelItem* item, int inset, int alpha,
                       vcl::TRect rect, const TPictureTarget& target,
                       const std::shared_ptr<const TBitmap32>& bitmap);
