// The window's cover file names: the section "Image Filename formats" read at its creation (the
// cover templates and the case and limits of the names) and written at its close. And the album
// picture saved into the tags of the album's songs, through the worker that releases a playing
// song for the write. And the "Album Art" options page on the panel's sheets, with the command
// that shows or hides its manual search panel.

#include "audio/audio_manager.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/files/file_operations.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "platform/vcl/page_controls.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/album_art_page.h"
#include "theater/window/closing_steps.h"
#include "theater/window/frm_images.h"
#include "theater/window/mouse_input.h"
#include "theater/window/options_panel.h"
#include "theater/window/save_image_to_tags.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_hosts.h"

void TFrmImages::createAlbumArtParts()
{
    imageNames_ = LoadImageNameOptions(*gSettings);
    saveImageToTags_ = std::make_unique<TSaveImageToTags>(*hosts_);
}

void TFrmImages::closeAlbumArtParts()
{
    RunClosingStep(QStringLiteral("picture into tags"), [this] { saveImageToTags_->Stop(); });
    RunClosingStep(QStringLiteral("image file names"),
                   [this] { SaveImageNameOptions(*gSettings, imageNames_); });
}

void TFrmImages::mnImageStoreInFilesClick()
{
    TAlbum* album = Mouse().Popup.PopupAlbum;
    if (!album || !album->Songs || album->Songs->Count() == 0 || !bitmaps_ || !saveImageToTags_)
        return;
    TSong* song = Mouse().Popup.PopupSong ? Mouse().Popup.PopupSong : album->Songs->GetSong(0);
    const TPicInfo* record = bitmaps_->GetRecord(song, pkAlbum);
    const QString picture = record ? record->GetCurrentFileName() : QString();
    if (picture.isEmpty())
        return;
    QStringList files;
    for (int i = 0; i < album->Songs->Count(); ++i)
        if (const TSong* member = album->Songs->GetSong(i))
            files << member->FullPath();
    saveImageToTags_->Queue(files, picture);
}

void TFrmImages::AlbumArtMenuCommand(TAlbumArtMenuCommand command)
{
    TAlbum* album = Mouse().Popup.PopupAlbum ? Mouse().Popup.PopupAlbum : GetLatestAlbum();
    if (!album || !bitmaps_ || !options_ || !albumArtPage_)
        return;
    TOptionsPanel& panel = *options_;
    switch (command) {
    case TAlbumArtMenuCommand::Search:
        bitmaps_->StartAlbumArtSearch(album, false);
        RedrawNeeded = true;
        return;
    case TAlbumArtMenuCommand::BatchSearch:
        ShowOptions(panel.tabAlbumArt, panel.ctrlAlbumArtPages, panel.tabAlbumArtSearchNow);
        return;
    case TAlbumArtMenuCommand::SearchPanel:
        albumArtPage_->ShowAlbumArtSearchPanel(true);
        return;
    case TAlbumArtMenuCommand::FilenameOptions:
        ShowOptions(panel.tabAlbumArt, panel.ctrlAlbumArtPages, panel.tabAlbumArtFilenames);
        return;
    }
}

int TWindowHosts::SuspendPlaybackOf(const QString& fileName)
{
    return w_.audio_ ? SuspendPlaybackOfFile(*w_.audio_, fileName) : -1;
}

void TWindowHosts::RestorePlaybackOf(int deck, const QString& fileName)
{
    if (w_.audio_)
        RestorePlaybackOfFile(*w_.audio_, deck, fileName);
}

// The page's reach into the window.
class TAlbumArtPageWindowHost final : public TAlbumArtPageHost {
public:
    explicit TAlbumArtPageWindowHost(TFrmImages& window) : w_(window) {}

    bool Started() const override { return w_.FirstShowDone(); }
    bool AlbumArtTabShown() const override
    {
        const TOptionsPanel* panel = w_.OptionsPanel();
        return panel && panel->tabAlbumArt->Widget() && panel->tabAlbumArt->Widget()->isVisible();
    }
    std::int64_t ImagesDriveFreeBytes() override { return GetImagesDriveFreeSpace(gImagesDir); }
    void StartAlbumArtBatch(bool missingOnly) override
    {
        TAlbumListIterator* shown = w_.GetCurrentAlbumIterator();
        if (!w_.bitmaps_ || !shown)
            return;
        auto albums = shown->CloneAlbumIterator();
        w_.bitmaps_->SearchAlbums(QString(), true, albums.get(), !missingOnly);
    }
    void RedrawScreen() override { w_.RedrawScreen(0); }
    QString HelpText(int id) override { return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString(); }

private:
    TFrmImages& w_;
};

void TFrmImages::createAlbumArtPage()
{
    if (!options_ || !bitmaps_)
        return;
    TOptionsPanel& p = *options_;
    albumArtPageHost_ = std::make_unique<TAlbumArtPageWindowHost>(*this);
    albumArtPage_ = std::make_unique<TAlbumArtPage>(
        TAlbumArtSheets {p.ctrlAlbumArtPages, p.tabAlbumArtSearchOptions, p.tabAlbumArtSaveOptions,
                         p.tabAlbumArtFilenames, p.tabAlbumArtSearchNow},
        *bitmaps_, imageNames_, *albumArtPageHost_);
    p.tmUpdateAutoArt = albumArtPage_->tmUpdateAutoArt;
    // The page goes before the panel: a tab still shown then is hidden with no page behind it.
    p.tabAlbumArt->OnShow = [this](vcl::TComponent*) {
        if (albumArtPage_)
            albumArtPage_->tabAlbumArtShow();
    };
    p.tabAlbumArt->OnHide = [this](vcl::TComponent*) {
        if (albumArtPage_)
            albumArtPage_->tabAlbumArtHide();
    };
}

// The manual search panel lies on the "Search Now" sheet of the options: shown there, it is
// hidden again; otherwise the options come up on that sheet with the panel.
void TWindowHosts::ToggleAlbumArtSearchPanel()
{
    TAlbumArtPage* page = w_.albumArtPage_.get();
    TOptionsPanel* panel = w_.options_.get();
    if (!page || !panel || !w_.optionsHost_)
        return;
    const bool shown = w_.optionsHost_->Showing()
        && panel->ctrlOptionsPage->ActivePage() == panel->tabAlbumArt
        && panel->ctrlAlbumArtPages->ActivePage() == panel->tabAlbumArtSearchNow
        && page->pnlAlbumArtSearchManual->Visible();
    if (shown) {
        page->ShowAlbumArtSearchPanel(false);
        w_.FocusWindow();
        return;
    }
    w_.ShowOptions(panel->tabAlbumArt, panel->ctrlAlbumArtPages, panel->tabAlbumArtSearchNow);
    page->ShowAlbumArtSearchPanel(true);
}
