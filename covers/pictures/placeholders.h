#pragma once

#include <memory>

class TBitmap32;
class TModelItem;
class TPicInfo;

// The picture a record shows while it has none of its own: the album's colour with the empty
// disc, the artist silhouette, the album's faded cover behind a main picture still loading, or
// a compilation's bare mosaic background. Window thread.

// A new square picture with the default stretch filter: side `size` when useSize and size are
// both non-zero, else the kind's size; filled with gPlaceholderBackColor when fill is set.
std::unique_ptr<TBitmap32> CreateBlankPicture(int kind, bool fill, int useSize, int size);

// Builds the record's placeholder and installs it (TPicInfo::SetPlaceholder); returns it.
// Kind 7 gets the mosaic background; the others a picture of side `width` (see
// CreateBlankPicture) showing, for kind 2 with fromCover, the album's cover when it is loaded
// and not searched for (the manager's cover record, else one filled from the thumbnail for
// the moment), else the silhouette (artistStyle) or the artist's colour under the empty disc.
std::shared_ptr<TBitmap32> BuildPlaceholder(TPicInfo& record, bool artistStyle, bool fromCover, int height,
                                            int width);
