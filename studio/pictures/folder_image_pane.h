#pragma once

// The studio's picture pane: the picture files of the current folder in a pick list, the
// chosen one shown fitted into a scroll box or at its natural size, with its dimensions and
// file size. Pictures are read by the drawing toolkit's loader; while the picture's size keeps
// changing it is scaled with the nearest-pixel filter, and half a second after the last change
// it is scaled once more with the Lanczos filter. A picture that cannot be read leaves the pane
// empty and the folder is listed again two seconds later.
//
// The pane is a panel of its own, placed by its owner with SetBounds. It reaches the window
// through TPictureHost. Every delay runs on vcl::TTimer. Main thread only.

#include "platform/vcl/std_controls.h"

#include <QString>

class TPictureHost;

namespace vcl {
class TImage;
class TScrollBox;
class TTimer;
}  // namespace vcl

// The height of the pane's rows of controls (the picture list's row, the picture commands).
constexpr int kPictureRowHeight = 24;

class TFolderImagePane : public vcl::TPanel {
public:
    TFolderImagePane(vcl::TComponent* owner, TPictureHost& host);
    ~TFolderImagePane() override;

    // Lays the pane's controls out inside the new bounds.
    void SetBounds(int left, int top, int width, int height) override;

    // The full path of the picture shown; empty when none is.
    const QString& ShownImagePath() const { return ShownImagePath_; }
    // "Fit": large pictures are shrunk into the box.
    bool Fit() const;

    // Lists the folder's pictures (masks "*.jpg", "*.jpeg", "*.bmp", "*.png", "*.gif", in that
    // order, each without regard to case), keeps the selected name when it is still there
    // (else selects the first) and shows it again.
    void UpdateFolderImage(const QString& folder);
    // Shows the file list's row named as the selected entry (nothing without such a row).
    void cbImagesChange();
    // Shows the picture file `name` at `path`: JPEG and BMP pictures are shown, a GIF gets the
    // hint that it must be converted first, anything else shows "sorry, no picture found".
    void ShowImageFile(const QString& name, const QString& path);
    // Places the picture and sizes the pick list.
    void ImageScrollboxResize();
    void btnShowImageStretchedClick();
    // A single click toggles "Fit" 200 ms later unless a double click came in between; a double
    // click runs OnEditImage.
    void imgSelectedClick();
    void imgSelected2DblClick();

    // "Edit..." and double clicks on the picture (the picture commands set it).
    vcl::TNotifyEvent OnEditImage;

    vcl::TComboBox* cbImages;
    vcl::TSpeedButton* btnShowImageStretched;
    vcl::TButton* btnIrfanview;
    vcl::TLabel* lblImageDim;
    vcl::TLabel* lblImageSize;
    vcl::TLabel* lblImageHint;
    // Holds the command buttons the picture commands add (rename, convert); laid out after
    // "Edit...".
    vcl::TPanel* pnlImageCommands;
    vcl::TScrollBox* ImageScrollbox;
    vcl::TImage* FolderImage;
    vcl::TPanel* pnlNoPicture;
    vcl::TTimer* tmDblClick;
    vcl::TTimer* tmNiceImage;
    vcl::TTimer* tmNewImageUpdateTry;

private:
    void FolderImageResized();
    void tmNiceImageTimer();
    void tmDblClickTimer();
    void tmNewImageUpdateTryTimer();
    void showNothing();
    void layOut();
    // Decodes the picture, fitted into the box or at its natural size; false when it cannot be
    // read (the pane is left as it was).
    bool loadPicture(const QString& path, bool fitted, qint64& fileSize);
    void ensurePictureDetail();

    TPictureHost& host_;
    QString ShownImagePath_;
    int naturalWidth_ = 0;
    int naturalHeight_ = 0;
    bool doubleClicked_ = false;
    bool filling_ = false;
};
