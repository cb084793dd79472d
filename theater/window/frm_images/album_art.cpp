// The window's cover file names: the section "Image Filename formats" read at its creation (the
// cover templates and the case and limits of the names) and written at its close. And the album
// picture saved into the tags of the album's songs, through the worker that releases a playing
// song for the write. And the "Album Art" options page on the panel's sheets.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/page_controls.h"
#include "theater/window/adapters/album_art_adapter.h"
#include "theater/window/adapters/album_art_page_host.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/closing_steps.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/menus.h"
#include "theater/window/options/album_art_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/picture/save_image_to_tags.h"

void TFrmImages::createAlbumArtParts()
{
    imageNames_ = LoadImageNameOptions(*gSettings);
    parts_.saveImageToTags_ = std::make_unique<TSaveImageToTags>(*parts_.albumArtAdapter_);
}

void TFrmImages::closeAlbumArtParts()
{
    RunClosingStep(QStringLiteral("picture into tags"), [this] { parts_.saveImageToTags_->Stop(); });
    RunClosingStep(QStringLiteral("image file names"),
                   [this] { SaveImageNameOptions(*gSettings, imageNames_); });
}

void TFrmImages::mnImageStoreInFilesClick()
{
    TAlbum* album = parts_.Mouse().Popup.PopupAlbum;
    if (!album || !album->Songs || album->Songs->Count() == 0 || !bitmaps_ || !parts_.saveImageToTags_)
        return;
    TSong* song = parts_.Mouse().Popup.PopupSong ? parts_.Mouse().Popup.PopupSong : album->Songs->GetSong(0);
    const TPicInfo* record = bitmaps_->GetRecord(song, pkAlbum);
    const QString picture = record ? record->GetCurrentFileName() : QString();
    if (picture.isEmpty())
        return;
    QStringList files;
    for (int i = 0; i < album->Songs->Count(); ++i)
        if (const TSong* member = album->Songs->GetSong(i))
            files << member->FullPath();
    parts_.saveImageToTags_->Queue(files, picture);
}

void TFrmImages::AlbumArtMenuCommand(TAlbumArtMenuCommand command)
{
    TAlbum* album = parts_.Mouse().Popup.PopupAlbum ? parts_.Mouse().Popup.PopupAlbum : GetLatestAlbum();
    if (!album || !bitmaps_ || !parts_.options_ || !parts_.albumArtPage_)
        return;
    TOptionsPanel& panel = *parts_.options_;
    switch (command) {
    case TAlbumArtMenuCommand::Search:
        bitmaps_->StartAlbumArtSearch(album, false);
        RedrawNeeded = true;
        return;
    case TAlbumArtMenuCommand::BatchSearch:
        ShowOptions(panel.tabAlbumArt, panel.ctrlAlbumArtPages, panel.tabAlbumArtSearchNow);
        return;
    case TAlbumArtMenuCommand::SearchPanel:
        parts_.albumArtPage_->ShowAlbumArtSearchPanel(true);
        return;
    case TAlbumArtMenuCommand::FilenameOptions:
        ShowOptions(panel.tabAlbumArt, panel.ctrlAlbumArtPages, panel.tabAlbumArtFilenames);
        return;
    }
}


void TFrmImages::createAlbumArtPage()
{
    if (!parts_.options_ || !bitmaps_)
        return;
    TOptionsPanel& p = *parts_.options_;
    parts_.albumArtPageHost_
        = std::make_unique<TAlbumArtPageWindowHost>(*this, *this, *this, parts_.options_, bitmaps_);
    parts_.albumArtPage_ = std::make_unique<TAlbumArtPage>(
        TAlbumArtSheets {p.ctrlAlbumArtPages, p.tabAlbumArtSearchOptions, p.tabAlbumArtSaveOptions,
                         p.tabAlbumArtFilenames, p.tabAlbumArtSearchNow},
        *bitmaps_, imageNames_, *parts_.albumArtPageHost_);
    p.tmUpdateAutoArt = parts_.albumArtPage_->tmUpdateAutoArt;
    // The page goes before the panel: a tab still shown then is hidden with no page behind it.
    p.tabAlbumArt->OnShow = [this](vcl::TComponent*) {
        if (parts_.albumArtPage_)
            parts_.albumArtPage_->tabAlbumArtShow();
    };
    p.tabAlbumArt->OnHide = [this](vcl::TComponent*) {
        if (parts_.albumArtPage_)
            parts_.albumArtPage_->tabAlbumArtHide();
    };
}
