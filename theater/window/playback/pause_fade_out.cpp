/*
 * Delays a pause until a fade has run out, by comparing the clock with the start time on each
 * tick; Start rearms everything and Cancel merely stops the timer.
 */
#include "theater/window/playback/pause_fade_out.h"

#include "platform/vcl/clock/clock.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

TPauseFadeOut::TPauseFadeOut(vcl::TComponent* owner, TPauseFadeOutHost& host)
    : vcl::TComponent(owner),
      tmAudioFadeOut(NewStoppedTimer(this, kTickMs, [this](vcl::TComponent*) { tmAudioFadeOutTimer(); })),
      host_(host)
{}

void TPauseFadeOut::Start(int fadeMs, int volumeBefore)
{
    startMs_ = vcl::ClockMs();
    fadeMs_ = fadeMs;
    volumeBefore_ = volumeBefore;
    RestartTimer(tmAudioFadeOut);
}

void TPauseFadeOut::Cancel()
{
    tmAudioFadeOut->SetEnabled(false);
}

bool TPauseFadeOut::Running() const
{
    return tmAudioFadeOut->Enabled();
}

void TPauseFadeOut::tmAudioFadeOutTimer()
{
    // For a 1000 ms fade, 1010 ms elapsed still waits and 1011 pauses.
    if (vcl::ClockMs() - startMs_ <= fadeMs_ + kGraceMs)
        return;
    tmAudioFadeOut->SetEnabled(false);
    host_.PauseCurrentDeck();
}
