#pragma once

// The pause command's fade-out: the engine slides the current deck to silence, and once the
// fade time is over (tmAudioFadeOut, every 50 ms on the replaceable clock) the deck is paused.
// The slide alone leaves the deck playing unheard. While the fade runs the play bar shows its
// play button and the volume from before the fade. A resume before the end cancels the pause to
// come, so that a quick pause and play goes on playing. Window thread only.

#include "platform/vcl/component.h"

#include <cstdint>

namespace vcl {
class TTimer;
}

class TPauseFadeOutHost {
public:
    virtual ~TPauseFadeOutHost() = default;
    // The fade is over: the engine's current deck pauses (its play state reports it).
    virtual void PauseCurrentDeck() = 0;
};

class TPauseFadeOut : public vcl::TComponent {
public:
    static constexpr int kTickMs = 50;
    // The slide ends on the output's own timer: the pause waits a little past the fade time.
    static constexpr int kGraceMs = 10;

    TPauseFadeOut(vcl::TComponent* owner, TPauseFadeOutHost& host);

    vcl::TTimer* tmAudioFadeOut;  // owned, off while no fade runs

    // A fade of fadeMs starts now, from volumeBefore (0..100); a fade running starts over.
    void Start(int fadeMs, int volumeBefore);
    // The deck resumes: no pause comes.
    void Cancel();
    bool Running() const;
    // The volume when the fade started (what the bar shows meanwhile).
    int VolumeBefore() const { return volumeBefore_; }

    void tmAudioFadeOutTimer();

private:
    TPauseFadeOutHost& host_;
    std::int64_t startMs_ = 0;
    int fadeMs_ = 0;
    int volumeBefore_ = 0;
};
