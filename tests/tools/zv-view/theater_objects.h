#pragma once

#include "audio/library_song_model.h"
#include "platform/win/win_types.h"

#include <QString>

#include <functional>
#include <memory>

class TAlbumBitmaps;
class TAudioManager;
class TCoverPictureServices;
class TMainPicture;
class TSkinManager;

namespace vcl {
class TForm;
}

// What the theater window creates for its views, made for views shown on their own: the
// element registry on the host's form, the skin manager on the default skin, the cover art
// manager with its main picture and picture services (placeholders from the skin), the audio
// engine in silence on device 0 over the library's songs, and the class library's prompt as the
// library's message box. A window of its own takes the workers' result messages as the theater
// window does (finished picture loads and thumbnails, deck states) and asks for a repaint when
// a picture arrived. Everything is undone in reverse order. Main thread only; one at a time.
class TheaterObjects {
public:
    // skinsFolder holds the "Default" skin; repaint is called after a picture load changed
    // what is shown.
    TheaterObjects(vcl::TForm& form, const QString& skinsFolder, std::function<void()> repaint);
    ~TheaterObjects();
    TheaterObjects(const TheaterObjects&) = delete;
    TheaterObjects& operator=(const TheaterObjects&) = delete;

    TMainPicture* MainPicture() const { return mainPicture_.get(); }

private:
    win::LRESULT handleResult(win::WPARAM code, win::LPARAM object);

    std::function<void()> repaint_;
    win::HWND window_ = 0;
    TLibrarySongModel songModel_;
    std::unique_ptr<TSkinManager> skin_;
    std::unique_ptr<TCoverPictureServices> services_;
    std::unique_ptr<TAlbumBitmaps> bitmaps_;
    std::unique_ptr<TMainPicture> mainPicture_;
    std::unique_ptr<TAudioManager> audio_;
};
