#pragma once

// The theater window's answers to its automatic full-screen picture (picture/handles.h):
// whether the program closes, whether the first show is done, the "AutoMaximize" option,
// whether the window is active, whether the engine plays, and the main picture's full-screen
// view. It touches only what its constructor is handed: the window, what the adapters share,
// the settings record, the command protocol's host for whether the window is active, the engine
// and the main picture's painter. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/picture/handles.h"

class TAudioManager;
class TMainPicturePainter;
class TTheaterCommandHost;
class TTheaterWindow;
class TWindowCommon;
struct TTheaterSettings;

class TAutoFullImageWindowHost final : public TAutoFullImageHost {
public:
    TAutoFullImageWindowHost(TTheaterWindow& window, TWindowCommon& common, TTheaterSettings& settings,
                             TTheaterCommandHost& commandHost, TWindowPart<TAudioManager> audio,
                             TWindowPart<TMainPicturePainter> mainPainter);

    bool Closing() const override;
    bool Started() const override;
    bool AutoMaximize() const override;
    bool ActiveAndFocused() const override;
    bool Playing() const override;
    bool FullScreenShown() const override;
    bool ToggleFullscreenPic() override;
    void ExitFullscreenPic() override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterSettings& settings_;
    TTheaterCommandHost& commandHost_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TMainPicturePainter> mainPainter_;
};
