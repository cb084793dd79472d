#pragma once

// TLyricsStoreLink: the song model's link to the lyrics store. It answers from the store that
// gLyricsStore holds at the time of each call (nothing while there is none), so it may be
// installed as gLyricsLink before the store is opened at start-up and stay after it is freed.
// Window thread, as the store.

#include "library/model/online_services.h"

class TLyricsStoreLink final : public TLyricsLink {
public:
    bool HasLyrics(const TMP3Tag& track) override;
    bool IsInstrumental(const TMP3Tag& track) override;
    void MoveLyrics(const TMP3Tag& oldTrack, const TMP3Tag& newTrack) override;
};
