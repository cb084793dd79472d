#pragma once

// TExportsAdapter: the theater window's answers to the exports of what it plays that keep a
// host of their own: the scrobble worker (whether songs are kept back, its results posted to
// the window, the scrobbler page shown again) and the cover-art display program (the song in
// play, its texts and cover file, and the program's playback, rating and volume commands). What
// it may touch is the list below: the window's own side, what the adapters share, the views'
// seam, the settings and the parts. Private to the window (theater/window); window thread only,
// but for Closing and PostScrobblerResult, which the scrobble worker calls from its own thread.

#include "theater/window/base/part.h"
#include "theater/window/exports/cd_art_link.h"
#include "theater/window/exports/scrobble_worker.h"

class TAudioManager;
class TScrobblerPage;
class TTheaterViewServices;
class TTheaterWindow;
class TWindowCommon;
struct TTheaterSettings;

class TExportsAdapter final : public TScrobbleHost, public TCDArtHost {
public:
    TExportsAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                    const TTheaterSettings& settings, TWindowPart<TAudioManager> audio,
                    TWindowPart<TScrobblerPage> scrobblerPage);

    // TScrobbleHost.
    bool Closing() const override;
    bool ExternalPlayerKeepsSongs() const override;
    void PostScrobblerResult(std::unique_ptr<TScrobbleResult> result) override;
    void RefreshScrobblerPage() override;

    // TCDArtHost.
    bool SongInPlay(TCDCInfo& info) override;
    QString CoverFile(const void* album) override;
    TTrackInfo TrackTexts() override;
    int PlayPositionSeconds() override;
    QString TrackInfoPath() override;
    void PlayPause() override;
    void StopCurrentDeck() override;
    void NextSong() override;
    void PreviousSong() override;
    void ShowAndActivate() override;
    void SetPlayingRating(bool album, int rating) override;
    void ChangeVolume(int step) override;

private:
    TTheaterWindow& window_;
    TWindowCommon& common_;
    TTheaterViewServices& views_;
    const TTheaterSettings& settings_;
    TWindowPart<TAudioManager> audio_;
    TWindowPart<TScrobblerPage> scrobblerPage_;
};
