#pragma once

// The views' colour scheme (theater/views/theater_view_services.h) from the window's colour
// elements (base/colors.h): each view element takes its element's fill as its colour and
// the element's text colour as its font colour, in the window's font. Pure functions.

#include "theater/views/theater_view_services.h"
#include "theater/window/base/colors.h"

class TAlbumBrowser;

TTheaterColorScheme SchemeFromColorElements(const TColorElements& elements, const vcl::TFont& font);

// The browser's colours, which it keeps as fields.
void ApplySchemeToBrowser(const TTheaterColorScheme& scheme, TAlbumBrowser& browser);
