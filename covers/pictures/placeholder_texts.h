#pragma once

#include "platform/vcl/graphics.h"

#include <QString>

class TBitmap32;
class TModelItem;

namespace vcl {
class TCanvas;
}

// The texts written on placeholder pictures: the album title above the middle, the artist
// below it (both in colours derived from the artist's name) and a status line at the bottom,
// fitted to the rectangle. Colours are window colours; vcl::clNone stands for
// gPlaceholderTextColor. Window thread.

// The canvas form, used over pictures and by the browser: bold from a width over 120, the
// font size fitted up to a limit that grows with the width (10 below 120 ... 40 from 600); the
// status line only on pictures wider than the small picture size. Nothing when all three texts
// are empty. The canvas's font size and style are restored.
void DrawPlaceholderTextCanvas(vcl::TCanvas& canvas, const vcl::TRect& rect, const QString& artist,
                               vcl::TColor color, const QString& status, const QString& title);
// The same with the names of the item: an album's title and artist texts, a song's own artist
// and no title, no names for no item.
void DrawPlaceholderTextCanvasFor(vcl::TCanvas& canvas, const vcl::TRect& rect, TModelItem* item,
                                  vcl::TColor color, const QString& status);
// The canvas texts on a 32-bit bitmap's own canvas.
void DrawPlaceholderTextOn(TBitmap32& bitmap, const vcl::TRect& rect, vcl::TColor color,
                           const QString& status, const QString& title, const QString& artist);

// The 32-bit form, which also draws the background: the silhouette (artistStyle) or the empty
// disc over the whole bitmap, or without those pictures a disc of its own on the placeholder
// background colour; noBackground leaves the bitmap's pixels. On pictures wider than the small
// size title, artist and status are written elided; on smaller ones artist over title, without
// status.
void DrawPlaceholderText32(TBitmap32& bitmap, const vcl::TRect& rect, bool artistStyle, vcl::TColor color,
                           bool noBackground, const QString& status, const QString& title,
                           const QString& artist);
void DrawPlaceholderText32For(TBitmap32& bitmap, const vcl::TRect& rect, bool artistStyle, vcl::TColor color,
                              bool noBackground, const QString& status, TModelItem* item);

// The names placeholders show for an item (see DrawPlaceholderTextCanvasFor).
void PlaceholderNames(TModelItem* item, QString& title, QString& artist);
// The colour placeholders give an artist: the hash of the name as an opaque window colour.
vcl::TColor ArtistColor(const QString& artist);
