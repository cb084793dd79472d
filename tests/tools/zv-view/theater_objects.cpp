/*
 * Sets up the managers a lone view depends on and publishes them through globals such as
 * gSkinManager and gAlbumBitmaps, while the object keeps ownership. The constructor makes the
 * window first, because the cover and audio managers take its handle for their results. Those
 * results reach handleResult, which passes the object to its manager and, for pictures, calls the
 * repaint callback. The destructor stops the workers and serves what is queued before it frees a
 * manager.
 */
#include "tests/tools/zv-view/theater_objects.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "audio/check_state.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "covers/pictures/cover_picture_services.h"
#include "covers/pictures/placeholder_style.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/threads/list_thread.h"
#include "library/scan/missing_folder_question.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "platform/win/window.h"

#include <QCoreApplication>

namespace {

// The engine's buffer as the theater's default setting has it, and its album deck.
constexpr int kBufferMs = 1500;
constexpr int kAlbumDeck = 1;

}  // namespace

TheaterObjects::TheaterObjects(vcl::TForm& form, const QString& skinsFolder, std::function<void()> repaint)
    : repaint_(std::move(repaint))
{
    // The callback captures this, so the object must stay at one address; copying is deleted in
    // the class.
    window_
        = win::CreateWindow(QStringLiteral("TViewResults"), QString(),
                            [this](win::HWND, win::UINT msg, win::WPARAM code, win::LPARAM object) {
                                return msg == kResultMessage ? handleResult(code, object) : win::LRESULT(0);
                            });
    SetNotifyWindow(window_);
    gElemManager = std::make_unique<TElems>(&form, nullptr, nullptr);
    skin_ = std::make_unique<TSkinManager>(skinsFolder);
    skin_->LoadGraphics();
    gSkinManager = skin_.get();
    services_ = std::make_unique<TCoverPictureServices>();
    bitmaps_ = std::make_unique<TAlbumBitmaps>(window_);
    // A view shown on its own never searches the web for covers.
    bitmaps_->AutoSearch = false;
    bitmaps_->AutoSearchActive = false;
    gAlbumBitmaps = bitmaps_.get();
    mainPicture_ = std::make_unique<TMainPicture>(*bitmaps_);
    LoadPlaceholderPictures(skinsFolder + QStringLiteral("/Default"), 200);
    SetSongModel(&songModel_);
    gSilentOutput = true;
    audio_ = std::make_unique<TAudioManager>(window_, kBufferMs, kAlbumDeck);
    bitmaps_->GetPlayingAlbum = [this] { return audio_->GetPlayingAlbum(); };
    gLibraryMessageBox = [](const QString& text, const QString& caption, unsigned flags) {
        return vcl::Prompt().MessageBox(text, caption, flags);
    };
}

TheaterObjects::~TheaterObjects()
{
    // Cleared first, because processEvents below can still deliver finished pictures, and
    // handleResult would call back into the caller.
    repaint_ = nullptr;
    gLibraryMessageBox = nullptr;
    audio_->Shutdown();
    bitmaps_->StopThreads();
    QCoreApplication::processEvents();
    SetNotifyWindow(0);
    gAlbumBitmaps = nullptr;
    // Built on a reference to *bitmaps_, so it goes before it.
    mainPicture_.reset();
    // Its GetPlayingAlbum callback reads audio_, so it goes before the audio manager.
    bitmaps_.reset();
    audio_.reset();
    SetSongModel(nullptr);
    services_.reset();
    gSkinManager = nullptr;
    skin_.reset();
    gElemManager.reset();
    win::DestroyWindow(window_);
}

win::LRESULT TheaterObjects::handleResult(win::WPARAM code, win::LPARAM object)
{
    if (code == kDeckState) {
        auto* item = reinterpret_cast<TCheckStateInfo*>(object);
        // audio_ is still null while the TAudioManager constructor runs, and null again once
        // reset; a deck state arriving then has no taker and is deleted here.
        if (audio_)
            audio_->HandleCheckState(item);
        else
            delete item;
    } else if (code == TAlbumBitmaps::kLoadFinished && bitmaps_) {
        // One view shows few pictures: any finished load repaints it.
        bitmaps_->LoadFinished(reinterpret_cast<TPicInfoChange*>(object));
        if (repaint_)
            repaint_();
    } else if (code == TAlbumBitmaps::kThumbnailLoaded && bitmaps_) {
        bitmaps_->PostLoadImage(reinterpret_cast<TPicInfo*>(object), true);
        if (repaint_)
            repaint_();
    }
    return 0;
}
