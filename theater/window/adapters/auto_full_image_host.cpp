// The window's answers to the automatic full-screen picture.

#include "theater/window/adapters/auto_full_image_host.h"

#include "audio/audio_manager.h"
#include "theater/window/base/common.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/picture/painter.h"
#include "theater/window/playback/command_protocol.h"

// The engine and the painter are used below without a test: both parts must be there before the
// playing state or the full-screen picture is asked for.
TAutoFullImageWindowHost::TAutoFullImageWindowHost(TTheaterWindow& window, TWindowCommon& common,
                                                   TTheaterSettings& settings,
                                                   TTheaterCommandHost& commandHost,
                                                   TWindowPart<TAudioManager> audio,
                                                   TWindowPart<TMainPicturePainter> mainPainter)
    : window_(window), common_(common), settings_(settings), commandHost_(commandHost), audio_(audio),
      mainPainter_(mainPainter)
{}

bool TAutoFullImageWindowHost::Closing() const
{
    return common_.Closing();
}

bool TAutoFullImageWindowHost::Started() const
{
    return window_.FirstShowDone();
}

// Read from the settings at each call, so a changed option counts from the next question on
// without a notice.
bool TAutoFullImageWindowHost::AutoMaximize() const
{
    return settings_.AlbumAnim.AutoMaximize;
}

// One answer stands for both active and focused: the command host's.
bool TAutoFullImageWindowHost::ActiveAndFocused() const
{
    return commandHost_.ApplicationActive();
}

// Both are needed: a song without a running engine is not playing, nor is a running engine without
// a song.
bool TAutoFullImageWindowHost::Playing() const
{
    return audio_->GetPlayingSong() && audio_->IsPlaying();
}

bool TAutoFullImageWindowHost::FullScreenShown() const
{
    return mainPainter_->IsFullScreenPic();
}

// The painter's own result goes back to the caller unchanged.
bool TAutoFullImageWindowHost::ToggleFullscreenPic()
{
    return mainPainter_->ToggleFullscreenPic();
}

void TAutoFullImageWindowHost::ExitFullscreenPic()
{
    mainPainter_->ExitFullscreenPic();
}
