#pragma once

// The slide of the main picture box from its old place to the one a new layout gave it (the
// song lists changing sides or one of them hiding): its rectangle and the slide made over the
// screen's picture before the change.

#include "drawing/transitions.h"
#include "platform/vcl/graphics.h"
#include "theater/window/base/screen_layout.h"

#include <QImage>

#include <memory>

// Spans the old and the new box across with a margin each side, from 4 pixels above the higher
// of them down to the song lists' caption line; cut to the screen's picture.
vcl::TRect BoxSlideRect(const TTheaterLayout& layout, const vcl::TRect& oldBox, QSize client);

// The slide with the old picture of that rectangle taken from screen, moving as far as the box
// moved; null when the box did not move sideways (a slide of no distance would never end) or
// had no place before.
std::unique_ptr<TAnimInfo> BoxSlide(const TTheaterLayout& layout, const vcl::TRect& oldBox,
                                    const QImage& screen, int durationMs);
