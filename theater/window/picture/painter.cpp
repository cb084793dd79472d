/*
 * Repaints the main picture area of a player window and answers clicks on it. On a repaint,
 * PaintMainPicture either paints the full-screen view or draws the caption bar, compares the
 * current picture, album, box size and hover text with the last request, and queues a change item
 * on box_ when something differs. Clicks on caption elements, arrows and the wheel change the
 * state in main_ or FullScreen first and then ask the host to repaint, so the drawing follows from
 * that state. Album and artist mode share one path, with Mode() choosing the record, the overlay
 * text and the status text. The clickable elements are thrown away and rebuilt with each drawing,
 * so code must not hold on to them between repaints.
 */
#include "theater/window/picture/painter.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_main_change.h"
#include "covers/manager/picture_file_changes.h"
#include "covers/pictures/item_pictures.h"
#include "drawing/bitmap32.h"
#include "drawing/bitmap_loading.h"
#include "drawing/blending.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "drawing/shapes.h"
#include "foundation/gui/window_helpers.h"
#include "foundation/process/help_texts.h"
#include "foundation/text/formatting.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "online/http/url_helpers.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/web_browser.h"
#include "platform/vcl/menus.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/picture/album_links.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/intro_picture.h"
#include "theater/window/picture/timing.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

using namespace MainPicFlags;

namespace {

// The album pictures of the full-screen view may differ a little from the window's aspect.
constexpr double kAlbumAspectTolerance = 0.15;

// Gives an empty text while no help table exists, so the caption bar and the intro picture can be
// drawn without one.
QString captionHelpText(int id)
{
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

// QRect's right() and bottom() name the last pixel inside, while the result uses edges one past
// it. A QRect at 0,0 of 100x50 has right 99 and bottom 49 and becomes 0,0,100,50.
vcl::TRect toVcl(const QRect& rect)
{
    return vcl::Rect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
}

}  // namespace

// Host, main picture and box are kept as references and must outlive the painter. The callbacks
// set here capture this, so the object has to stay at one address for its whole life.
TMainPicturePainter::TMainPicturePainter(TMainPicturePainterHost& host, TMainPicture& main,
                                         TMainPictureBox& box)
    : host_(host), main_(main), box_(box), captionElems_(std::make_unique<TElemList>()),
      fullScreenElems_(std::make_unique<TElemList>())
{
    // The view calls this with its bitmap and the picture's place in it, which lets the text be
    // laid over the picture without the view knowing about modes or overlays.
    FullScreen.DrawOver
        = [this](TBitmap32& view, const QRect& picture) { drawFullScreenText(view, picture); };
    if (gElemManager) {
        gElemManager->RegisterElemList(captionElems_.get());
        gElemManager->RegisterElemList(fullScreenElems_.get());
    }
    urlMenu_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    urlMenu_->Name = QStringLiteral("mnURL");
    // The icons are made again on every repaint, so the link is taken as the menu opens.
    urlMenu_->OnPopup = [this](vcl::TComponent*) {
        const TElem* elem = gElemManager ? gElemManager->PopupElem : nullptr;
        // A link icon carries its position in albumUrlFiles_ as Param. Any other element gives -1,
        // which leaves urlMenuFile_ empty and makes the Delete command do nothing.
        const int index = elem && elem->Value == CaptionValues::kLink ? int(elem->Param) : -1;
        urlMenuFile_ = index >= 0 && index < albumUrlFiles_.size() ? albumUrlFiles_[index] : QString();
    };
    vcl::TMenuItem* remove = AddMenuItem(urlMenu_->Items(), QStringLiteral("Delete"), 0,
                                         [this](vcl::TComponent*) { mnURLDeleteClick(); });
    remove->Name = QStringLiteral("mnURLDelete");
}

// Each list leaves the element manager before its elements are freed, so the manager never holds a
// registered list whose elements are gone.
TMainPicturePainter::~TMainPicturePainter()
{
    for (TElemList* list : {captionElems_.get(), fullScreenElems_.get()}) {
        if (gElemManager)
            gElemManager->UnregisterElemList(list);
        list->FreeElems();
    }
}

// Every manager mode other than 2 counts as 1, so the rest of the painter has just two cases to
// handle.
int TMainPicturePainter::Mode() const
{
    return main_.Manager().Mode == 2 ? 2 : 1;
}

// The whole structure is copied under the lock, here and in OverlaySettings, so a reader on
// another thread gets one complete set and never a mix of old and new values.
void TMainPicturePainter::SetOverlaySettings(const TOverlaySettings& settings)
{
    std::lock_guard lock(overlaySettingsLock_);
    overlaySettings_ = settings;
}

TOverlaySettings TMainPicturePainter::OverlaySettings() const
{
    std::lock_guard lock(overlaySettingsLock_);
    return overlaySettings_;
}

bool TMainPicturePainter::SetMode(int mode)
{
    return setPictureMode(mode, false);
}

void TMainPicturePainter::PicArtist(bool repaint)
{
    setPictureMode(2, repaint);
}

void TMainPicturePainter::PicAlbum(bool repaint)
{
    setPictureMode(1, repaint);
}

// Returns false both when the mode is already current and when the open full-screen view refuses
// it. In either case no repaint is requested, so callers can use the result to decide on their
// own.
bool TMainPicturePainter::setPictureMode(int mode, bool repaint)
{
    const int before = Mode();
    if (before == mode)
        return false;
    // The mode has to change before the file list is fetched, because the list and index that
    // Replace receives are those of the current mode. A refusal is undone by setting the old mode
    // again.
    main_.SetMainPictureMode(mode);
    if (FullScreen.IsOpen()
        && !FullScreen.Replace(main_.GetMainPictureFiles(false), std::max(0, main_.GetMainPictureIndex()))) {
        // The other mode has no picture to show: the view and the mode stay as they were.
        main_.SetMainPictureMode(before);
        return false;
    }
    if (repaint)
        host_.RepaintWith(kModeSwitch);
    return true;
}

bool TMainPicturePainter::ToggleLyrics()
{
    ShowLyrics = !ShowLyrics;
    return ShowLyrics;
}

bool TMainPicturePainter::ToggleArtistInfo()
{
    ShowArtistInfo = !ShowArtistInfo;
    return ShowArtistInfo;
}

bool TMainPicturePainter::OverlayOn() const
{
    return Mode() == 2 ? ShowArtistInfo : ShowLyrics;
}

// Guards against the latest song belonging to another album than the one being drawn. Callers
// treat null as no song and fall back to the album's own data.
TSong* TMainPicturePainter::latestSongOfAlbum(TAlbum* album) const
{
    TSong* song = host_.LatestSong();
    return song && song->Album == album ? song : nullptr;
}

// Runs in a fixed order: last frame back, caption bar, screen, then the comparison with the last
// request. Only the final part hands anything to the box, and it is skipped when no flag is set.
void TMainPicturePainter::PaintMainPicture(int flags)
{
    // This return and the next one come before pendingFlags_ is taken, so marks set by MarkRepaint
    // wait for the next repaint that gets further.
    if (FullScreen.IsOpen()) {
        paintFullScreen();
        return;
    }
    const QRect box = host_.MainImageRect();
    if (!host_.IsMaxiMode() || box.isEmpty())
        return;
    // The repaint filled the box: the last frame goes back before anything else is shown.
    box_.RestoreMainPicToBuffer();
    DrawCaptionBar(false);
    TAlbum* album = host_.LatestAlbum();
    // Nothing played yet: the intro picture and its greeting.
    if (!album) {
        const TCaptionBarColors colors = host_.CaptionColors();
        PaintIntroPicture(host_.OffscreenCanvas(), box, captionHelpText(kIntroHelpId), colors.Background,
                          colors.Text);
    }
    // Presented before the early return below, so the intro picture reaches the screen as well.
    host_.PresentRect(box);
    // Taking the marks also clears them, so each one counts for a single repaint.
    flags |= std::exchange(pendingFlags_, 0);
    if (!album)
        return;

    const int mode = Mode();
    TSong* song = latestSongOfAlbum(album);
    // Artist mode looks up the picture by the playing song when it belongs to this album, else by
    // the album itself. Album mode uses the album in any case.
    TPicInfo* record = mode == 2
        ? DrawArtistPicture(main_, {}, toVcl(box), false, false, -1, true, 255, true,
                            song ? static_cast<TModelItem*>(song) : album)
        : DrawItemPicture(main_, {}, toVcl(box), false, false, -1, true, 255, true, pkAlbum, album);
    // A missing record, a placeholder record and a record without pictures are treated alike. A
    // record that has pictures but no bitmap yet is not a placeholder: picture is then null and
    // HasCurrentPicture below becomes false.
    const bool placeholder = !record || record->IsPlaceholder || !record->HasPictures();
    std::shared_ptr<const TBitmap32> picture = placeholder ? nullptr : record->GetCurrentBitmap();
    // The main-picture check: a picture other than the one shown fades in.
    if (picture != lastPicture_ || album != lastAlbum_ || placeholder != lastPlaceholder_)
        flags |= kNewPicture;
    if (box.size() != lastBox_)
        flags |= kResized;
    // The caption is built only while the mouse is over a real picture. Otherwise it is empty, and
    // since it is compared with lastHover_, entering and leaving each raise kCaption once.
    const QString hover = MouseOverPicture && ShowPictureInfo && picture
        ? PictureCaption(picture->SourceFileName)
        : QString();
    if (hover != lastHover_)
        flags |= kCaption;
    // Nothing differs from the last request and nobody asked for a frame, so the restored one
    // stays.
    if (flags == 0)
        return;

    // The text follows the album, the song and the mode (the full-screen view may have loaded
    // the other mode's).
    if (album != lastAlbum_ || (song && song != overlaySong_) || Overlay.IsArtistText() != (mode == 2)) {
        // With no song of this album, artist mode uses the album's artist, while album mode passes
        // null, which empties the lyrics.
        if (mode == 2)
            LoadArtistText(song ? song->Artist() : album->Artist);
        else
            LoadLyricsOfSong(song);
    }

    TMainPicRequest request;
    request.Flags = std::uint16_t(flags);
    request.ArtistMode = mode == 2;
    request.OverlayOn = OverlayOn();
    request.FadeOption = FadeOption;
    request.FadeDurationMs = FadeDurationMs;
    request.LinkToCrossfade = LinkToCrossfade;
    // The cross-fade counts only when the option links the fade to it. Linked with a 5000 ms
    // cross-fade, CameByCrossfade is true; unlinked, the length is 0 and it is false whatever the
    // song did.
    request.CrossfadeMs = LinkToCrossfade ? host_.CrossfadeOfLatestSong() : 0;
    request.CameByCrossfade = request.CrossfadeMs > 0;
    request.PreparingFullScreen = FullScreen.IsOpen();
    request.HasCurrentPicture = picture != nullptr || placeholder;
    const bool takePicture = TakesNewMainPicture(request);
    TBitmap32* copy = nullptr;
    if (takePicture && picture) {
        // The item gets a bitmap of its own, because the record's bitmap is shared and const here
        // and may be held compressed.
        copy = new TBitmap32();
        copy->Assign(const_cast<TBitmap32&>(*picture));  // decodes a picture held compressed
        copy->CopyPictureInfo(*picture);
    }
    const QStringList lines = Overlay.Lines();
    const QString status = main_.Manager().GetPictureStatusText(mode == 2 ? static_cast<TModelItem*>(song)
                                                                          : static_cast<TModelItem*>(album),
                                                                mode == 2 ? pkArtist : pkAlbum);
    // When the picture is not taken, the item carries no bitmap, a fade time of 0 and no
    // placeholder mark, so it describes a change of text or size only.
    auto item = std::make_unique<TMainPicChangeInfo>(
        record && record->IsLoading(), mode, false, box, album,
        takePicture ? MainPicFadeDuration(request) : 0, album->Title, song ? song->Artist() : album->Artist,
        status, hover, !lines.isEmpty(), &lines, nullptr, copy, std::uint16_t(flags), nullptr,
        request.OverlayOn, FullScreen.IsOpen(), placeholder && takePicture);
    item->ArtistMode = mode == 2;
    // Remembered only when the request took the picture. One that was not taken still differs from
    // lastPicture_ on the next repaint, raises kNewPicture again and so gets another chance.
    if (takePicture) {
        lastPicture_ = picture;
        lastPlaceholder_ = placeholder;
    }
    lastAlbum_ = album;
    lastBox_ = box.size();
    lastHover_ = hover;
    // Ownership of the item passes to the box; it must not be touched after this.
    box_.QueueMainPicChange(std::move(item));
}

// Frees the old elements first, since the bar adds a new set to the same list. The bar is drawn
// off-screen, and the caller must present it unless toScreen is set.
void TMainPicturePainter::DrawCaptionBar(bool toScreen)
{
    captionElems_->FreeElems();
    const QRect box = host_.MainImageRect();
    TAlbum* album = host_.LatestAlbum();
    TCaptionBarState state;
    state.HasLatestAlbum = album != nullptr;
    state.Mode = Mode();
    state.OverlayOn = OverlayOn();
    state.HasEntry = main_.GetMainRecord() != nullptr;
    state.IsPlaylist = album && album->IsPlaylist();
    state.MouseOverPicture = MouseOverPicture;
    state.PictureCount = main_.GetMainPictureCount();
    // A negative index, meaning no current picture, is shown as the first position.
    state.Current = std::max(0, main_.GetMainPictureIndex());
    state.Album = album;
    // The lists must be current before the names are collected, because an icon's number is used
    // later as an index into albumUrlFiles_.
    refreshUrlLists(album, false);
    // Only the last extension is dropped: "my.site.url" gives "my.site".
    for (const QString& file : albumUrlFiles_)
        state.Links << QFileInfo(file).completeBaseName();
    state.LinkMenu = urlMenu_.get();
    const QRect bar = DrawMainPicCaptionBar(host_.OffscreenCanvas(), host_.CaptionColors(), true, false,
                                            captionElems_.get(), 0, 0, box, state, captionHelpText);
    // One handler serves all the elements; captionClick tells them apart by their Value.
    const TElemEvent click
        = TElemEvent::From([this](TElem* elem, int x, int y) { captionClick(elem, x, y); });
    for (int i = 0; i < captionElems_->Count(); ++i)
        captionElems_->GetElem(i)->OnMouseDown = click;
    if (toScreen && !bar.isEmpty())
        host_.PresentRect(bar);
}

// The folder is read again only when the album or the folder's modification time differs from the
// last reading, which keeps frequent repaints cheap. A null album gives an invalid time and an
// empty list. With force the comparison is skipped, as needed right after a deletion made here.
void TMainPicturePainter::refreshUrlLists(TAlbum* album, bool force)
{
    // A dropped link changes the folder, and so does a link deleted in a file manager.
    const QDateTime stamp = album ? QFileInfo(album->GetImageStoreFolder()).lastModified() : QDateTime();
    if (!force && album == urlAlbum_ && stamp == urlStamp_)
        return;
    urlAlbum_ = album;
    urlStamp_ = stamp;
    albumUrlFiles_ = album ? AlbumLinkFiles(*album) : QStringList();
}

void TMainPicturePainter::mnURLDeleteClick()
{
    if (urlMenuFile_.isEmpty())
        return;
    // The member is emptied as the file name is taken, so a repeated command finds nothing to
    // delete. The list is then read again before the repaint, which draws its icons from it.
    QFile::remove(std::exchange(urlMenuFile_, QString()));
    refreshUrlLists(host_.LatestAlbum(), true);
    host_.RepaintWith(kCaption);
    host_.RepaintWith(0);
}

// Repeated calls with the same state return early, so mouse moves inside the box cost no repaint.
void TMainPicturePainter::SetMouseOverPicture(bool over)
{
    if (over == MouseOverPicture)
        return;
    MouseOverPicture = over;
    host_.RepaintWith(kCaption);
}

// Reads the size from the file, not from the loaded bitmap. "Cover.JPG" of 600x500 gives
// "cover.jpg-600x500-" followed by the formatted byte size.
QString TMainPicturePainter::PictureCaption(const QString& file)
{
    qint64 width = 0;
    qint64 height = 0;
    qint64 size = 0;
    if (file.isEmpty() || !GetImageFileInfo(file, width, height, size))
        return QString();
    return QStringLiteral("%1-%2x%3-%4")
        .arg(QFileInfo(file).fileName().toLower())
        .arg(width)
        .arg(height)
        .arg(FormatByteSize(true, 0, size));
}

// An element's Value is either one of the named commands or, in the default case, the number of a
// picture to jump to.
void TMainPicturePainter::captionClick(TElem* elem, int, int)
{
    using namespace CaptionValues;
    const int value = int(elem->Value);
    switch (value) {
    case kAlbumTab:
    case kArtistTab:
        // SetMode does not repaint by itself, and a click on the tab already shown returns false
        // and changes nothing.
        if (SetMode(value == kAlbumTab ? 1 : 2))
            host_.RepaintWith(kModeSwitch);
        return;
    case kLyricsSwitch:
        ToggleLyrics();
        host_.RepaintWith(kOverlayText);
        return;
    case kInfoSwitch:
        ToggleArtistInfo();
        host_.RepaintWith(kOverlayText | kNewPicture);
        return;
    case kLink: {
        // Checked against the list as it is now, which can have been read again since the icon was
        // made.
        const int index = int(elem->Param);
        if (index >= 0 && index < albumUrlFiles_.size())
            OpenUrlInBrowser(ReadUrlShortcut(albumUrlFiles_[index]));
        return;
    }
    case kArrow:
        // Param holds the step for the arrow and is passed on as it is.
        main_.StepMainPicture(int(elem->Param));
        host_.RepaintWith(kNewPicture);
        return;
    case kDelete: {
        // The file goes to the trash (or the store's "deleted" folder), so no question is asked.
        TPictureFileChanges link(main_.Manager(), main_);
        if (main_.DeleteMainPicture(&link))
            host_.RepaintWith(kPictureDeleted);
        return;
    }
    default:
        // Negative values and the picture already current are ignored. Artist mode repaints with 0
        // and relies on PaintMainPicture to notice the different bitmap, while album mode asks for
        // the quick fade directly.
        if (value >= 0 && value != main_.GetMainPictureIndex()) {
            main_.SetMainPictureIndex(value);
            host_.RepaintWith(Mode() == 1 ? kNewPicture | kQuickFade | kIndexChanged : 0);
        }
    }
}

// A missing song, tag or store, or a song without stored lyrics, still reaches SetLines with an
// empty list, so the text of the previous song never stays. LyricsState is written only when lines
// were found: 4 for an instrumental, 3 otherwise.
void TMainPicturePainter::LoadLyricsOfSong(TSong* song)
{
    overlaySong_ = song;
    QStringList lines;
    if (song && song->Tag && gLyricsStore && gLyricsStore->GetLyricsLines(*song->Tag, lines, false) > 0)
        song->LyricsState = gLyricsStore->IsInstrumental(*song->Tag) ? 4 : 3;
    Overlay.SetLines(lines, false);
}

// The lines are set even when empty and are marked as artist text. That mark is what
// PaintMainPicture and syncOverlayText check to see whether the overlay fits the mode. The date is
// required by the store's call and is not used here.
void TMainPicturePainter::LoadArtistText(const QString& artist)
{
    QStringList lines;
    int date = 0;
    if (gLyricsStore && !artist.isEmpty())
        gLyricsStore->GetArtistTextLines(artist, lines, false, date);
    Overlay.SetLines(lines, true);
}

// ---- the full-screen view ------------------------------------------------------------------

bool TMainPicturePainter::ToggleFullscreenPic()
{
    if (FullScreen.IsOpen()) {
        ExitFullscreenPic();
        return true;
    }
    if (!host_.EnginePlaying())
        return false;
    // The last frame must be back in the off-screen picture before it is copied, because the copy
    // is what the view receives as the current screen.
    box_.RestoreMainPicToBuffer();
    TBitmap32 screen;
    screen.SetImage(host_.OffscreenImage().convertToFormat(QImage::Format_ARGB32));
    const QStringList files = main_.GetMainPictureFiles(false);
    const int index = std::max(0, main_.GetMainPictureIndex());
    // Album pictures may deviate from the window's aspect by the tolerance of 0.15; artist
    // pictures get 0.0. If Open fails, no state has been changed yet and the normal screen goes
    // on.
    if (!FullScreen.Open(files, index, screen, Mode() == 1 ? kAlbumAspectTolerance : 0.0))
        return false;
    fullScreenShown_ = true;
    // Remembering the album here makes the first followPlayingAlbum call see no change and keep
    // the list just opened.
    fullScreenAlbum_ = host_.LatestAlbum();
    host_.HideSearchBox();
    host_.RepaintTitleBar();
    host_.RepaintWith(0);
    return true;
}

void TMainPicturePainter::ExitFullscreenPic()
{
    if (!FullScreen.IsOpen())
        return;
    // The file shown has to be read before Close. It is looked up by name, not by number, so the
    // box continues with the same picture even if the two lists differ; if it is not found, the
    // index stays.
    const QString shown = FullScreen.Files().value(FullScreen.Index());
    const int index = main_.GetMainPictureFiles(false).indexOf(shown);
    if (index >= 0)
        main_.SetMainPictureIndex(index);
    FullScreen.Close();
    fullScreenClosed();
    host_.RepaintWith(0x2000 | kNewPicture);
}

// Shared by ExitFullscreenPic, NextMainImage and paintFullScreen. It neither closes the view nor
// repaints the main picture: the callers see to both.
void TMainPicturePainter::fullScreenClosed()
{
    fullScreenShown_ = false;
    fullScreenElems_->FreeElems();
    // The view covered the whole off-screen picture, the album browser's pixels too: the next
    // repaint paints everything again.
    host_.RequestRedraw();
    host_.RestoreSearchBox();
    host_.RepaintTitleBar();
}

void TMainPicturePainter::MainPictureClick(TElem*, int, int)
{
    if (FullScreen.IsOpen())
        ExitFullscreenPic();
    else if (!lastPlaceholder_ && lastPicture_)
        ToggleFullscreenPic();
}

QString TMainPicturePainter::ShownPictureFile() const
{
    return lastPicture_ && !lastPlaceholder_ ? lastPicture_->SourceFileName : QString();
}

QImage TMainPicturePainter::ShownPicture() const
{
    if (ShownPictureFile().isEmpty())
        return {};
    TBitmap32 copy;
    copy.Assign(const_cast<TBitmap32&>(*lastPicture_));  // decodes a picture held compressed
    return copy.Image();
}

// In the full-screen view the box's own index is left alone while stepping; ExitFullscreenPic
// brings it into line at the end.
void TMainPicturePainter::NextMainImage(bool forward, bool repaint)
{
    if (FullScreen.IsOpen()) {
        if (!FullScreen.Step(forward))
            fullScreenClosed();  // not one picture of the list loads any more
    } else {
        main_.StepMainPicture(forward ? 1 : -1);
    }
    if (repaint)
        host_.RepaintWith(kNewPicture | kQuickFade);
}

void TMainPicturePainter::OnFullScreenImagesScroll(TElem* elem, int, int)
{
    NextMainImage(elem->Value == kFullScreenForward, true);
}

// Has three outcomes: the same album or one still loading keeps the view, an album with pictures
// replaces its list, and no album or a failed Replace returns false, upon which paintFullScreen
// closes the view.
bool TMainPicturePainter::followPlayingAlbum()
{
    TAlbum* album = host_.LatestAlbum();
    if (album == fullScreenAlbum_)
        return true;
    if (!album) {
        fullScreenAlbum_ = nullptr;
        return false;
    }
    // The new album must be in focus first, since the file list and AlbumRecord read next are
    // taken from main_'s current state.
    main_.FocusAlbumOf(album);
    const QStringList files = main_.GetMainPictureFiles(false);
    const TPicInfo* record = main_.AlbumRecord;
    // The new album's pictures are still being found or loaded: the view stays as it is, and
    // the repaint their arrival asks for opens it on them.
    if (files.isEmpty() && record && (record->Unloaded || record->IsLoading()))
        return true;
    // Set only after the loading check. Until then the old album stays recorded, so each repaint
    // comes back here and tries again.
    fullScreenAlbum_ = album;
    return FullScreen.Replace(files, std::max(0, main_.GetMainPictureIndex()));
}

// The elements of the previous painting go first, then the view's bitmap is copied off-screen, the
// arrows are drawn over it and the click regions are built anew.
void TMainPicturePainter::paintFullScreen()
{
    fullScreenElems_->FreeElems();
    if (!followPlayingAlbum()) {
        // Another album plays and has no picture to show: the window shows its normal screen.
        FullScreen.Close();
        fullScreenClosed();
        PaintMainPicture(kNewPicture);
        return;
    }
    const TBitmap32* view = FullScreen.Bitmap();
    QImage& offscreen = host_.OffscreenImage();
    TransferImage(offscreen, QPoint(0, 0), view->Image(), dmOpaque, 255);
    // Covers the whole window, for both the click sink and the wheel element.
    const vcl::TRect all = vcl::Rect(0, 0, offscreen.width(), offscreen.height());
    // A click anywhere closes the view; nothing below its layer reacts meanwhile.
    auto* sink = new TElem(0, 0);
    sink->Rect = all;
    sink->Layer = kFullScreenLayer;
    sink->OnMouseDown = TElemEvent::From([this](TElem*, int, int) { ExitFullscreenPic(); });
    sink->OnHighlightEnter = TElemHighlightEvent::Of<&TElems::AcceptHighlight>();
    sink->OnHighlightLeave = sink->OnHighlightEnter;
    fullScreenElems_->AddElem(sink);
    paintFullScreenArrows();
    auto* picture = new TElem(0, 0);
    picture->Rect = toVcl(FullScreen.PictureRect());
    picture->Layer = kFullScreenElemsLayer;
    picture->NoHighlight = true;
    picture->OnMouseDown = TElemEvent::Of<&TMainPicturePainter::MainPictureClick>(this);
    fullScreenElems_->AddElem(picture);
    // The wheel steps through the pictures: down the next, up the previous.
    auto* wheel = new TElem(0, 0);
    wheel->Rect = all;
    wheel->Layer = kFullScreenElemsLayer;
    wheel->OnMouseWheel = TElemWheelEvent::From(
        [this](TElem*, bool up, unsigned, const vcl::TPoint&) { NextMainImage(!up, true); });
    fullScreenElems_->AddElem(wheel);
    host_.PresentRect(offscreen.rect());
}

// Source and Dest are the same bitmap, so the text is blended in place. The text is brought up to
// date first, because the normal step that loads it does not run while the view is open.
void TMainPicturePainter::drawFullScreenText(TBitmap32& view, const QRect& picture)
{
    if (!OverlayOn())
        return;
    syncOverlayText();
    // One copy serves the whole painting, so the brightness factor and the text use the same
    // settings.
    const TOverlaySettings settings = OverlaySettings();
    TOverlayPaint paint;
    paint.Dest = &view;
    paint.Source = &view;
    paint.Area = picture;
    paint.Brightness
        = settings.BrightnessAdjust ? OverlayBrightnessFactor(view, picture, settings.OverlayDarkness) : 1.0;
    paint.ArtistLayout = Mode() == 2;
    Overlay.PaintOverlayText(paint, settings);
}

// Does for the full-screen view what PaintMainPicture does for the box. Lyrics are loaded again
// when the song differs or artist text is held. The artist name comes from the song, else the
// album, else it is empty.
void TMainPicturePainter::syncOverlayText()
{
    TAlbum* album = host_.LatestAlbum();
    TSong* song = latestSongOfAlbum(album);
    if (Mode() == 2) {
        if (!Overlay.IsArtistText())
            LoadArtistText(song ? song->Artist() : album ? album->Artist : QString());
    } else if (Overlay.IsArtistText() || song != overlaySong_) {
        LoadLyricsOfSong(song);
    }
}

// Draws on the off-screen canvas, so it must run after the view's bitmap was copied there and
// before the rectangle is presented.
void TMainPicturePainter::paintFullScreenArrows()
{
    // With fewer than two pictures there is nowhere to step to, so neither arrows nor their click
    // regions are made.
    if (FullScreen.Files().size() < 2)
        return;
    vcl::TCanvas& canvas = host_.OffscreenCanvas();
    const vcl::TColor color = host_.FullScreenArrowColor();
    const int size = kFullScreenArrowSize;
    const int cy = FullScreen.PictureRect().center().y();
    const int width = host_.OffscreenImage().width();
    struct Arrow {
        int tipX, baseX, value;
    };
    // Each tip points outwards and sits kTheaterMargin from its edge, with the base 12 pixels
    // further in. In a window 1000 wide the right tip is at 1000 minus the margin and its base at
    // 988 minus the margin.
    const Arrow arrows[] = {{kTheaterMargin, kTheaterMargin + size, kFullScreenBack},
                            {width - kTheaterMargin, width - kTheaterMargin - size, kFullScreenForward}};
    for (const Arrow& arrow : arrows) {
        DrawTriangle(canvas, vcl::TPoint(arrow.baseX, cy - size), vcl::TPoint(arrow.baseX, cy + size),
                     vcl::TPoint(arrow.tipX, cy), color, color);
        auto* elem = new TElem(arrow.value, 0);
        // The tip is the left end of the back arrow and the base that of the forward arrow, so the
        // smaller one starts the region.
        const int left = std::min(arrow.tipX, arrow.baseX);
        // Leaves 2 pixels around the triangle. It covers left to left + 12, 13 pixels, and as the
        // right edge is exclusive the region runs from left - 2 to left + 15, 17 pixels wide.
        elem->Rect = vcl::Rect(left - 2, cy - size - 2, left + size + 3, cy + size + 3);
        elem->Layer = kFullScreenElemsLayer;
        elem->OnMouseDown = TElemEvent::Of<&TMainPicturePainter::OnFullScreenImagesScroll>(this);
        fullScreenElems_->AddElem(elem);
    }
}
