#pragma once

#include "studio/editing/focused_fields.h"

#include <QImage>

namespace vcl {
class TImage;
}

// The two lock pictures beside the tag fields (16 x 16, drawn here, transparent around the
// padlock): open for a value the rows take from their sources, closed for one the user fixed.
QImage LockPicture(TLockPicture lock);
// Shows the picture of `lock` in a field's lock image.
void ShowLockPicture(vcl::TImage& image, TLockPicture lock);
