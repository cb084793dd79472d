/*
 * Fills a pick list with a folder's pictures and shows the chosen one in a scroll box.
 * UpdateFolderImage lists the names, cbImagesChange asks the host for the path, and ShowImageFile
 * chooses by extension whether loadPicture decodes the file. ImageScrollboxResize then places the
 * result with the arithmetic of LayoutFolderImage. ShownImagePath_ and the natural size tell these
 * steps what is on display, and the path is empty when no picture is current. Three timers defer
 * the slower or undecided work: the smooth redraw, the meaning of a click and the retry after a
 * failed load.
 */
#include "studio/pictures/folder_image_pane.h"

#include "drawing/bitmap32.h"
#include "drawing/jpeg_codec.h"
#include "drawing/resampler.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list_item.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/scroll_box.h"
#include "platform/vcl/timer.h"
#include "studio/pictures/image_layout.h"
#include "studio/pictures/picture_host.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr int kPaneDblClickMs = 200;
constexpr int kPaneNiceImageMs = 500;
constexpr int kPaneRetryMs = 2000;
constexpr int kPaneRowHeight = kPictureRowHeight;
constexpr int kPaneLabelHeight = 18;
constexpr int kPaneHintHeight = 36;

// The picture files of a folder, mask after mask, each mask's names in name order.
QStringList paneListPictures(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QDir dir(folder);
    // A name's place depends on its mask first, so with the masks *.jpg and *.bmp "z.jpg" comes
    // before "a.bmp". Hidden files are listed too.
    for (const QString& mask : gImageMasks)
        names << dir.entryList({mask}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    return names;
}

// Switching the timer off and on again starts its interval afresh, so a run of calls postpones the
// tick until the last of them has aged a full interval.
void paneRestart(vcl::TTimer* timer)
{
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}

}  // namespace

TFolderImagePane::TFolderImagePane(vcl::TComponent* owner, TPictureHost& host)
    : vcl::TPanel(owner), host_(host)
{
    Name = QStringLiteral("pnlPicture");
    cbImages = new vcl::TComboBox(this, vcl::TComboBox::csDropDownList);
    cbImages->Name = QStringLiteral("cbImages");
    cbImages->SetParent(this);
    cbImages->SetShowHint(true);
    // UpdateFolderImage refills the list under filling_ and then calls cbImagesChange itself.
    // Without this test a change reported during the refill could load a picture that is about to
    // be replaced.
    cbImages->OnChange = [this](vcl::TComponent*) {
        if (!filling_)
            cbImagesChange();
    };

    btnShowImageStretched = new vcl::TSpeedButton(this);
    btnShowImageStretched->Name = QStringLiteral("btnShowImageStretched");
    btnShowImageStretched->SetParent(this);
    btnShowImageStretched->SetCaption(QStringLiteral("Fit"));
    // The Tag is where the "Fit" state lives: Fit() reads it, and the pressed look set with
    // SetDown only follows it. Change both together.
    btnShowImageStretched->Tag = 1;
    btnShowImageStretched->SetDown(true);
    btnShowImageStretched->OnClick = [this](vcl::TComponent*) { btnShowImageStretchedClick(); };

    btnIrfanview = new vcl::TButton(this);
    btnIrfanview->Name = QStringLiteral("btnIrfanview");
    btnIrfanview->SetParent(this);
    btnIrfanview->SetCaption(QStringLiteral("Edit..."));
    btnIrfanview->OnClick = [this](vcl::TComponent*) {
        // The handler is looked up at the click, not here, because it is assigned after the pane
        // has been built.
        if (OnEditImage)
            OnEditImage(this);
    };

    pnlImageCommands = new vcl::TPanel(this);
    pnlImageCommands->SetParent(this);

    lblImageDim = new vcl::TLabel(this);
    lblImageDim->SetParent(this);
    lblImageSize = new vcl::TLabel(this);
    lblImageSize->SetParent(this);
    lblImageHint = new vcl::TLabel(this);
    lblImageHint->SetParent(this);
    lblImageHint->SetVisible(false);

    ImageScrollbox = new vcl::TScrollBox(this);
    ImageScrollbox->Name = QStringLiteral("ImageScrollbox");
    ImageScrollbox->SetParent(this);
    ImageScrollbox->OnResize = [this](vcl::TComponent*) { ImageScrollboxResize(); };
    // The free area of the box reacts to double clicks only; a single click there does not toggle
    // "Fit", as it does on the picture.
    ImageScrollbox->OnDblClick = [this](vcl::TComponent*) { imgSelected2DblClick(); };

    FolderImage = new vcl::TImage(this);
    FolderImage->Name = QStringLiteral("FolderImage");
    FolderImage->SetParent(ImageScrollbox);
    FolderImage->SetStretch(true);
    FolderImage->SetBounds(0, 0, 0, 0);
    FolderImage->SetShowHint(true);
    // This is what the Smooth filter draws with: the whole picture resampled to the asked size
    // with Lanczos. It is costly, which is why FolderImageResized switches to Nearest while the
    // size is changing.
    FolderImage->SetSmoothResampler([](const QImage& picture, QSize size) {
        return ResampleImage(picture, QRectF(picture.rect()), size.width(), size.height(), sfLanczos);
    });
    FolderImage->SetStretchFilter(vcl::TImageStretchFilter::Smooth);
    FolderImage->OnClick = [this](vcl::TComponent*) { imgSelectedClick(); };
    FolderImage->OnDblClick = [this](vcl::TComponent*) { imgSelected2DblClick(); };

    pnlNoPicture = new vcl::TPanel(this);
    pnlNoPicture->Name = QStringLiteral("pnlNoPicture");
    pnlNoPicture->SetParent(this);
    pnlNoPicture->SetVisible(false);

    // All three timers start disabled and act as one-shots: each handler first disables its own
    // timer, and the code that needs another tick starts it again.
    tmDblClick = new vcl::TTimer(this);
    tmDblClick->SetEnabled(false);
    tmDblClick->SetInterval(kPaneDblClickMs);
    tmDblClick->SetOnTimer([this](vcl::TComponent*) { tmDblClickTimer(); });
    tmNiceImage = new vcl::TTimer(this);
    tmNiceImage->SetEnabled(false);
    tmNiceImage->SetInterval(kPaneNiceImageMs);
    tmNiceImage->SetOnTimer([this](vcl::TComponent*) { tmNiceImageTimer(); });
    tmNewImageUpdateTry = new vcl::TTimer(this);
    tmNewImageUpdateTry->SetEnabled(false);
    tmNewImageUpdateTry->SetInterval(kPaneRetryMs);
    tmNewImageUpdateTry->SetOnTimer([this](vcl::TComponent*) { tmNewImageUpdateTryTimer(); });
}

TFolderImagePane::~TFolderImagePane() = default;

void TFolderImagePane::SetBounds(int left, int top, int width, int height)
{
    // The base class must take the new bounds first, since layOut reads Width() and Height().
    vcl::TPanel::SetBounds(left, top, width, height);
    layOut();
}

bool TFolderImagePane::Fit() const
{
    return btnShowImageStretched->Tag != 0;
}

void TFolderImagePane::layOut()
{
    const int w = Width();
    const int h = Height();
    // x is the left edge of the next control in the top row. At a pane width of 500 the list is
    // 250 wide, so "Fit" starts at 256, "Edit..." at 300 and the picture commands at 364, with 500
    // - 364 - 2 = 134 pixels left for them.
    int x = 2 + ImageComboWidth(w) + 4;
    cbImages->SetBounds(2, 2, ImageComboWidth(w), kPaneRowHeight);
    btnShowImageStretched->SetBounds(x, 2, 40, kPaneRowHeight);
    x += 44;
    btnIrfanview->SetBounds(x, 2, 60, kPaneRowHeight);
    x += 64;
    // The picture commands need the width of the controls they hold: when the row beside the
    // picture list has less, they take a row of their own below it.
    int labelsTop = 2 + kPaneRowHeight + 2;
    // QRect's right() is the last column inside the rectangle, hence the + 1. With no child on the
    // panel the sum is 0, so the commands stay in the top row as long as it has room left.
    const int commandsWidth = pnlImageCommands->Widget()->childrenRect().right() + 1;
    if (w - x - 2 >= commandsWidth) {
        pnlImageCommands->SetBounds(x, 2, w - x - 2, kPaneRowHeight);
    } else {
        pnlImageCommands->SetBounds(2, labelsTop, std::max(0, w - 4), kPaneRowHeight);
        labelsTop += kPaneRowHeight + 2;
    }
    lblImageDim->SetBounds(4, labelsTop, 170, kPaneLabelHeight);
    lblImageSize->SetBounds(178, labelsTop, std::max(0, w - 180), kPaneLabelHeight);
    int boxTop = labelsTop + kPaneLabelHeight + 2;
    // The hint takes its 36 pixels from the box only while it is visible, so code that shows or
    // hides it has to call layOut afterwards.
    if (lblImageHint->Visible()) {
        lblImageHint->SetBounds(4, boxTop, std::max(0, w - 8), kPaneHintHeight);
        boxTop += kPaneHintHeight;
    }
    const int boxHeight = std::max(0, h - boxTop);
    ImageScrollbox->SetBounds(0, boxTop, w, boxHeight);
    // The "no picture" panel gets exactly the rectangle of the scroll box, so it stands in for the
    // picture without a layout of its own.
    pnlNoPicture->SetBounds(0, boxTop, w, boxHeight);
}

void TFolderImagePane::UpdateFolderImage(const QString& folder)
{
    // The old selection has to be read before SetItems replaces the entries; it decides both which
    // entry is selected and whether the picture counts as changed.
    const QString before = cbImages->Text();
    const QStringList names = paneListPictures(folder);
    filling_ = true;
    cbImages->SetItems(names);
    const int kept = names.indexOf(before);
    // A name that is gone falls back to the first entry, and an empty folder to -1, which selects
    // nothing.
    cbImages->SetItemIndex(kept >= 0 ? kept : (names.isEmpty() ? -1 : 0));
    filling_ = false;
    const QString selected = cbImages->Text();
    if (selected.isEmpty()) {
        // Nothing of the previous folder may stay the current picture: the picture commands
        // would act on it.
        showNothing();
        FolderImage->SetVisible(false);
        cbImages->SetEnabled(false);
        return;
    }
    // A new name hides the old picture and locks the list while the load is under way;
    // ShowImageFile turns both on again once the picture has loaded. The same name keeps the
    // picture visible, so a refresh of the folder does not blank it.
    const bool changed = selected != before;
    FolderImage->SetVisible(!changed);
    cbImages->SetEnabled(!changed);
    cbImagesChange();
}

void TFolderImagePane::cbImagesChange()
{
    const QString name = cbImages->Text();
    const QString path = host_.FileViewRowPath(name);
    // An entry for which the host gives no path changes nothing here: the hint, the labels and the
    // current picture stay as they are.
    if (name.isEmpty() || path.isEmpty())
        return;
    cbImages->SetHint(name);
    ShowImageFile(QFileInfo(path).fileName(), path);
}

// Resets everything that describes the current picture. With a natural size of 0 x 0 the next
// layout gives the image no area, and the empty path makes ensurePictureDetail return at once.
// Visibility is left to the callers.
void TFolderImagePane::showNothing()
{
    ShownImagePath_.clear();
    lblImageDim->SetCaption(QString());
    lblImageSize->SetCaption(QString());
    FolderImage->SetPicture(QImage());
    naturalWidth_ = 0;
    naturalHeight_ = 0;
}

void TFolderImagePane::ShowImageFile(const QString& name, const QString& path)
{
    // The hint goes first in every case, because the layOut calls below reserve room for it while
    // it is visible.
    lblImageHint->SetVisible(false);
    lblImageHint->SetCaption(QString());
    const QString extension = QFileInfo(name).suffix().toLower();
    const bool shown = extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")
        || extension == QLatin1String("bmp");
    // Whatever is not drawn is not the current picture: the picture commands rename or open
    // the current one, and must not reach a picture the pane no longer shows.
    if (!shown && extension != QLatin1String("gif")) {
        ShownImagePath_.clear();
        pnlNoPicture->SetCaption(QStringLiteral("sorry, no picture found"));
        pnlNoPicture->SetVisible(true);
        lblImageDim->SetCaption(QString());
        lblImageSize->SetCaption(QString());
        layOut();
        return;
    }
    SetVisible(true);
    if (!shown) {
        ShownImagePath_.clear();
        lblImageDim->SetCaption(QString());
        lblImageSize->SetCaption(QString());
        lblImageHint->SetCaption(QStringLiteral(
            "GIF files must be converted to JPG first\n\rif you have Irfanview installed, you can use "
            "the convert button for this task"));
        lblImageHint->SetVisible(true);
        pnlNoPicture->SetCaption(QString());
        pnlNoPicture->SetVisible(true);
        layOut();
        return;
    }
    // The box needs its final size before the picture is decoded, since loadPicture derives the
    // decoding size from the box's client area. A hint hidden just above has given its height back
    // to it.
    layOut();
    qint64 fileSize = 0;
    // loadPicture leaves the previous picture in place when it fails, so it is cleared here. The
    // timer then lists the folder again, which helps when a file is still being written.
    if (!loadPicture(path, Fit(), fileSize)) {
        showNothing();
        FolderImage->SetVisible(false);
        paneRestart(tmNewImageUpdateTry);
        return;
    }
    // The path is stored only after a successful load, so a non-empty ShownImagePath_ means its
    // picture was decoded.
    ShownImagePath_ = path;
    FolderImage->SetVisible(true);
    cbImages->SetEnabled(true);
    const QString sizeText = ShellSizeText(std::uint64_t(std::max<qint64>(0, fileSize)));
    FolderImage->SetHint(QStringLiteral("Filename: %1\nFilesize: %2\nDimensions: %3 x %4")
                             .arg(name, sizeText)
                             .arg(naturalWidth_)
                             .arg(naturalHeight_));
    lblImageDim->SetCaption(QStringLiteral("Width: %1  Height: %2").arg(naturalWidth_).arg(naturalHeight_));
    lblImageSize->SetCaption(QStringLiteral("Size: ") + sizeText);
    lblImageDim->SetShowHint(true);
    lblImageSize->SetShowHint(true);
    paneRestart(tmNiceImage);
    pnlNoPicture->SetVisible(false);
    layOut();
    // layOut places the box but not the picture in it. The new natural size needs its own
    // placement even when the box has kept its size.
    ImageScrollboxResize();
}

void TFolderImagePane::ImageScrollboxResize()
{
    cbImages->SetBounds(cbImages->Left(), cbImages->Top(), ImageComboWidth(Width()), cbImages->Height());
    const TImageLayout place = LayoutFolderImage(naturalWidth_, naturalHeight_, ImageScrollbox->ClientWidth(),
                                                 ImageScrollbox->ClientHeight(), Fit());
    ImageScrollbox->SetHorzScrollBarVisible(place.HorzScrollBar);
    ImageScrollbox->SetVertScrollBarVisible(place.VertScrollBar);
    // Compared before SetBounds overwrites the old size. A picture that only moves, because its
    // centring changed, keeps its filter and needs no new smooth pass.
    const bool resized = FolderImage->Width() != place.Width || FolderImage->Height() != place.Height;
    FolderImage->SetBounds(place.Left, place.Top, place.Width, place.Height);
    ImageScrollbox->SetRange(place.Left + place.Width, place.Top + place.Height);
    if (resized)
        FolderImageResized();
}

void TFolderImagePane::FolderImageResized()
{
    // The nearest-pixel filter keeps dragging a border quick; each change of size pushes the
    // smooth pass back by another 500 ms.
    FolderImage->SetStretchFilter(vcl::TImageStretchFilter::Nearest);
    paneRestart(tmNiceImage);
}

bool TFolderImagePane::loadPicture(const QString& path, bool fitted, qint64& fileSize)
{
    // A large scan is decoded no larger than it is shown: a JPEG at the smallest of the
    // decoder's own scales (n/8) that still covers its fitted size, and the picture control's
    // stretch draws it at that size. The decoder scales while it decodes and nothing resamples
    // the picture in between, which is what keeps choosing a 12-megapixel scan fast.
    int boxW = ImageScrollbox->ClientWidth();
    int boxH = ImageScrollbox->ClientHeight();
    if (fitted && boxW > 0 && boxH > 0) {
        // Reading the size takes the header only, not the pixels, so this look ahead costs little
        // even for a large scan.
        QImageReader header(path);
        const QSize natural = header.size();
        if (natural.isValid() && header.format() == "jpeg") {
            const TImageLayout place = LayoutFolderImage(natural.width(), natural.height(), boxW, boxH, true);
            // For a 4000 x 3000 JPEG in an 800 x 600 box the fitted size is 800 x 600. A scale of
            // 1/8 gives 500 x 375, which is too small, so 2/8 is taken and 1000 x 750 becomes the
            // box handed to the loader.
            const QSize decoded
                = JpegDecodeSize({natural.width(), natural.height(), true}, place.Width, place.Height);
            boxW = decoded.width();
            boxH = decoded.height();
        }
    }
    TBitmap32 bitmap;
    const bool loaded = fitted && boxW > 0 && boxH > 0
        ? bitmap.LoadFromImageFile(path, boxW, 0, false, 1.0, 0.0, boxH)
        : bitmap.LoadFromImageFile(path);
    // The bitmap is local and the members are written only below this test, so a failed load
    // leaves the pane's picture and natural size untouched.
    if (!loaded || bitmap.IsEmpty())
        return false;
    // These are the dimensions of the file's picture, not of the possibly smaller decoded image;
    // the layout, the labels and ensurePictureDetail rely on that difference.
    naturalWidth_ = bitmap.PictureWidth;
    naturalHeight_ = bitmap.PictureHeight;
    fileSize = bitmap.FileSize;
    FolderImage->SetPicture(bitmap.Image());
    return true;
}

void TFolderImagePane::ensurePictureDetail()
{
    // A picture decoded for a smaller box is decoded again once it is shown larger.
    const QImage& picture = FolderImage->Picture();
    if (ShownImagePath_.isEmpty() || picture.isNull())
        return;
    const bool smaller = picture.width() < FolderImage->Width() || picture.height() < FolderImage->Height();
    // Once the natural size has been decoded, a second load could add no detail. A 4000 x 3000
    // scan held at 1000 x 750 is read again when "Fit" goes off; back in "Fit" the full picture is
    // kept, as it is not smaller than the shown size.
    if (!smaller || (picture.width() >= naturalWidth_ && picture.height() >= naturalHeight_))
        return;
    qint64 fileSize = 0;
    // The result is not needed: on failure the coarser picture simply stays on display.
    loadPicture(ShownImagePath_, Fit(), fileSize);
}

void TFolderImagePane::tmNiceImageTimer()
{
    tmNiceImage->SetEnabled(false);
    // The detail comes first so that the Lanczos pass works on the newly decoded picture instead
    // of stretching the coarse one.
    ensurePictureDetail();
    FolderImage->SetStretchFilter(vcl::TImageStretchFilter::Smooth);
    if (FolderImage->Widget())
        FolderImage->Widget()->repaint();
}

void TFolderImagePane::btnShowImageStretchedClick()
{
    btnShowImageStretched->Tag = Fit() ? 0 : 1;
    btnShowImageStretched->SetDown(Fit());
    // The order matters: ensurePictureDetail compares the decoded picture with the size the image
    // has just been given for the new mode.
    ImageScrollboxResize();
    ensurePictureDetail();
}

void TFolderImagePane::imgSelectedClick()
{
    // A click while the timer runs must not restart it, or the second click of a pair would push
    // the decision further away. With a click at 0 ms and a double click at 150 ms, the tick at
    // 200 ms finds doubleClicked_ set and leaves "Fit" alone.
    if (!tmDblClick->Running())
        tmDblClick->SetEnabled(true);
}

void TFolderImagePane::tmDblClickTimer()
{
    tmDblClick->SetEnabled(false);
    if (doubleClicked_) {
        // The flag serves one tick only; left set, it would swallow the next single click.
        doubleClicked_ = false;
        return;
    }
    btnShowImageStretchedClick();
}

void TFolderImagePane::imgSelected2DblClick()
{
    // Only a pending single click is cancelled; a double click on the box's free area comes
    // without one and must not swallow the next click.
    doubleClicked_ = tmDblClick->Running();
    if (OnEditImage)
        OnEditImage(this);
}

void TFolderImagePane::tmNewImageUpdateTryTimer()
{
    tmNewImageUpdateTry->SetEnabled(false);
    // The folder is asked for now, not remembered from the failure, so a change of folder in
    // between is respected. If the load fails again, ShowImageFile restarts the timer, and the
    // attempts go on every two seconds.
    UpdateFolderImage(host_.FileListFolder());
}
