#pragma once

// TfrmDrop: what becomes of a picture dropped on the theater (its file name, and whether it
// is the artist's or the album's picture), and the saving of a dropped bitmap. Main thread
// only.

#include "platform/vcl/forms.h"

namespace vcl {
class TBitmap;
class TButton;
class TEdit;
class TLabel;
class TRadioButton;
}  // namespace vcl

class TfrmDrop : public vcl::TForm {
public:
    explicit TfrmDrop(vcl::TComponent* owner);

    // Saves the bitmap through a 32-bit bitmap to File (never replacing a file); File when it
    // exists afterwards, else empty.
    static QString SaveDroppedBitmap(const vcl::TBitmap& Bitmap, const QString& File);

    // "Ok" needs a file name; "Cancel" always closes (an emptied name must not trap the user).
    bool FormCloseQuery();

    vcl::TLabel* lblProperties;
    vcl::TLabel* lblFileName;
    vcl::TEdit* eFileName;
    vcl::TRadioButton* rbArtistImage;
    vcl::TRadioButton* rbAlbumImage;
    vcl::TButton* btnOk;
    vcl::TButton* btnCancel;
};
