// The folder and genre row's menus: a genre entry's (mnGenre) and a start folder's (mnStartDir).
// Each shuffles its entry alone on the artist playlist; the start folder's menu also scans the
// folder again, opens it in the library manager or the desktop's file manager, and cancels a
// running scan.

#include "drawing/elem.h"
#include "foundation/gui/window_helpers.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/menus.h"
#include "platform/xdg/file_manager.h"
#include "theater/window/filters/bars.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/playlist_commands.h"

namespace {
vcl::TMenuItem* addItem(vcl::TPopupMenu& menu, const char* name, const char* caption, vcl::TNotifyEvent click)
{
    vcl::TMenuItem* item = AddMenuItem(menu.Items(), QLatin1String(caption), 0, std::move(click));
    item->Name = QLatin1String(name);
    return item;
}
}  // namespace

void TFrmImages::createRowPopups()
{
    // The elements are valid only until the next repaint, so the entry is taken as a menu opens.
    const auto openedOn = [this] {
        const TElem* elem = parts_.Mouse().Popup.Elem;
        return elem ? int(elem->GetValue()) : -1;
    };

    parts_.genrePopup_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    parts_.genrePopup_->Name = QStringLiteral("mnGenre");
    parts_.genrePopup_->OnPopup = [this, openedOn](vcl::TComponent*) { genrePopupEntry_ = openedOn(); };
    const auto genreShuffle = [this](bool best) {
        return [this, best](vcl::TComponent*) {
            if (parts_.playlistCommands_)
                parts_.playlistCommands_->mnGenreShuffleClick(genrePopupEntry_, best);
        };
    };
    addItem(*parts_.genrePopup_, "mnGenreShuffle", "Shuffle", genreShuffle(false));
    addItem(*parts_.genrePopup_, "mnGenreShuffleBest", "Shuffle (4/5 star songs)", genreShuffle(true));
    parts_.bars_->GenreMenu = parts_.genrePopup_.get();

    parts_.startDirPopup_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    parts_.startDirPopup_->Name = QStringLiteral("mnStartDir");
    // A scan running offers its cancel instead of another scan.
    parts_.startDirPopup_->OnPopup = [this, openedOn](vcl::TComponent*) {
        startDirPopupEntry_ = openedOn();
        ApplyPopupState(parts_.startDirPopup_->Items(), StartDirPopupState(IsScanning()));
    };
    const auto startDirShuffle = [this](bool best) {
        return [this, best](vcl::TComponent*) {
            if (parts_.playlistCommands_)
                parts_.playlistCommands_->mnStartDirShuffleClick(startDirPopupEntry_, best);
        };
    };
    addItem(*parts_.startDirPopup_, "mnStartDirRefresh", "Scan for Changes",
            [this](vcl::TComponent*) { mnStartDirRefreshClick(); });
    addItem(*parts_.startDirPopup_, "mnStartDirManageFolder", "Manage Folder...", [this](vcl::TComponent*) {
        const QString folder = startDirPopupFolder();
        if (!folder.isEmpty())
            EditStartDirs(folder);
    });
    addItem(*parts_.startDirPopup_, "mnCancelScan", "Cancel Scan", [this](vcl::TComponent*) {
        if (fileManager_)
            fileManager_->CancelScan();
    });
    addItem(*parts_.startDirPopup_, "mnStartDirExplore", "Explore...", [this](vcl::TComponent*) {
        const QString folder = startDirPopupFolder();
        if (!folder.isEmpty())
            ShowInFileManager(folder);
    });
    AddMenuItem(parts_.startDirPopup_->Items(), QStringLiteral("-"), 0, nullptr);
    addItem(*parts_.startDirPopup_, "mnStartDirShuffle", "Shuffle", startDirShuffle(false));
    addItem(*parts_.startDirPopup_, "mnStartDirShuffleBest", "Shuffle (4/5 star songs)",
            startDirShuffle(true));
    parts_.bars_->StartDirMenu = parts_.startDirPopup_.get();
}

QString TFrmImages::startDirPopupFolder() const
{
    if (!fileManager_ || startDirPopupEntry_ < 0
        || startDirPopupEntry_ >= fileManager_->GetStartDirectoryCount())
        return QString();
    return fileManager_->GetStartDirectory(startDirPopupEntry_);
}

void TFrmImages::mnStartDirRefreshClick()
{
    const QString folder = startDirPopupFolder();
    if (folder.isEmpty() || IsScanning())
        return;
    fileManager_->ScanFolder(folder, true);
    RedrawScreen(TTheaterViewServices::kRedrawNormal);
}
