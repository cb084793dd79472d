// The album menu's picture items on the window: what the main picture shows decides what the
// menu offers (a picture with a file, the album's pictures, its front picture, the lyrics over
// it, the programs that open its type); "Rename" names the shown album picture after the album
// by a cover-file template, and "Open With" hands the shown picture to one of the desktop's
// programs for its type, the file one argument of the program's own command line; "Refresh" reads
// the right-clicked pictures from their files again.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/picture_file_changes.h"
#include "foundation/gui/window_helpers.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/menus.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/window.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/menus.h"
#include "theater/window/picture/commands.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"

#include <QFileInfo>

namespace {

constexpr int kAlbumPictureMode = 1;

// The record's pictures loaded again from their files: the pool's decoded copies are stale
// first, since the user asks because a file changed.
void rereadPictures(TAlbumBitmaps& bitmaps, TModelItem* item, int kind)
{
    if (TPicInfo* record = bitmaps.FindRecord(item, kind))
        for (const auto& picture : record->Pictures)
            if (picture)
                picture->Invalidate();
    bitmaps.ReloadPictures(item, kind);
}

}  // namespace

QString TWindowMenuHost::shownPictureFile() const
{
    if (!mainPicture_)
        return QString();
    const TPicInfo* record = mainPicture_->GetMainRecord();
    const QString file = record ? record->GetCurrentFileName() : QString();
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

const QList<TOpenWithProgram>& TWindowMenuHost::openWithPrograms(const QString& file)
{
    const QString extension = QFileInfo(file).suffix().toLower();
    auto found = openWithByExtension_.find(extension);
    if (found == openWithByExtension_.end())
        found
            = openWithByExtension_.emplace(extension, ReadOpenWithPrograms(MimeTypesOfFileName(file))).first;
    return found->second;
}

void TWindowMenuHost::PreparePictureItems(TAlbumPopupFacts& facts)
{
    openWithFile_.clear();
    const TMainPicturePainter* painter = mainPainter_.get();
    if (!painter || !mainPicture_)
        return;
    const bool albumPictures = painter->Mode() == kAlbumPictureMode;
    facts.AlbumPictureModeShown = albumPictures;
    facts.MainPictureShowsLyrics = albumPictures && painter->OverlayOn();
    const QString file = shownPictureFile();
    facts.PictureFileShown = !file.isEmpty();
    facts.PictureIsFront = mainPicture_->IsMainPictureFront();
    if (file.isEmpty() || (facts.Kind & popup_kind::kMainPicture) == 0 || !menus_)
        return;
    QStringList names;
    for (const TOpenWithProgram& program : openWithPrograms(file))
        names << program.Name;
    facts.ImageOpenWithEntries = !names.isEmpty();
    menus_->FillPictureOpenWith(views_.mnAlbumPopup(), names);
    openWithFile_ = file;
}

void TWindowMenuHost::RenamePicture(int tag)
{
    if (!mainPicture_ || !bitmaps_ || !mainPainter_ || mainPainter_->Mode() != kAlbumPictureMode)
        return;
    TPictureFileChanges link(*bitmaps_, *mainPicture_);
    if (tag == RenameTags::kFront) {
        if (mainPicture_->UseMainPictureAsFront(&link))
            views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        return;
    }
    const int templateIndex = RenameTemplateIndex(tag);
    const TAlbum* album = mainPicture_->GetMainAlbum();
    const QString file = shownPictureFile();
    if (templateIndex < 0 || !album || file.isEmpty())
        return;
    if (!RenamePictureByTemplate(file, album->Artist, album->Title, templateIndex, link).isEmpty())
        views_.RedrawScreen(MainPicFlags::kNewPicture, nullptr);
}

void TWindowMenuHost::RefreshPictures()
{
    if (!bitmaps_ || !mouse_)
        return;
    const TPopupContext& context = mouse_->Popup;
    if ((context.PopupKind & popup_kind::kMainPicture) != 0) {
        if (!mainPainter_)
            return;
        if (mainPainter_->Mode() == kAlbumPictureMode) {
            if (context.PopupAlbum)
                rereadPictures(*bitmaps_, context.PopupAlbum, pkAlbum);
            return;
        }
        if (TSong* song = context.PopupSong ? context.PopupSong : views_.GetPlayingSong())
            rereadPictures(*bitmaps_, song, pkArtist);
        return;
    }
    if ((context.PopupKind & popup_kind::kAlbum) != 0 && context.PopupAlbum)
        rereadPictures(*bitmaps_, context.PopupAlbum, pkCover);
}

void TWindowMenuHost::OpenPictureWith(int index)
{
    // Only the picture the items were made for, and only while the box still shows it.
    const QString file = shownPictureFile();
    if (file.isEmpty() || file != openWithFile_)
        return;
    const QList<TOpenWithProgram>& programs = openWithPrograms(file);
    if (index < 0 || index >= programs.size())
        return;
    RunCommandLine(window_.Form().Handle(), programs[index].Command, file);
}
