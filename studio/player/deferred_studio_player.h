#pragma once

// The studio's player made at its first use. Until the user plays, pauses, seeks, mutes or sets
// the volume, the window runs without the audio engine: the sound output is not opened (nor
// its devices probed) before the window has shown. Until then it answers as a player that has
// played nothing, with the volume the engine would start with. Window thread only.

#include "studio/player/studio_album_player.h"

#include <functional>

class TDeferredStudioPlayer final : public TStudioAlbumPlayer {
public:
    // `make` makes the real player (null: there is none, and every call does nothing); it is
    // called once, at the first call that needs the engine, and the caller keeps what it made.
    // `startVolume` is the volume answered before that.
    TDeferredStudioPlayer(std::function<TStudioAlbumPlayer*()> make, std::function<int()> startVolume);

    // The real player, made now if it is not there yet; null when there is none.
    TStudioAlbumPlayer* Player();
    bool Made() const { return made_; }

    void LoadAlbum(const QStringList& files) override;
    bool OpenFolder(const QString& folder) override;
    void PlayFolder(const QString& path) override;
    std::vector<TStudioSong> Songs() const override;
    QString AlbumCaption() const override;
    int AlbumRating() const override;
    bool PlaySong(int index, int deck, int startSeconds) override;
    TStudioHistoryInfo CreateFromPlayer() override;
    int State() const override;
    bool IsPlaying() const override;
    void TogglePause() override;
    void Stop(int deck) override;
    bool PlayNext(int n) override;
    bool PlayPrevious(int n) override;
    void SeekToFraction(double fraction) override;
    void MuteOutput() override;
    void UnmuteOutput() override;
    int GetVolume() const override;
    void SetVolume(int volume) override;
    void ReadWaveVolume(bool raiseLow) override;

private:
    std::function<TStudioAlbumPlayer*()> make_;
    std::function<int()> startVolume_;
    TStudioAlbumPlayer* player_ = nullptr;
    bool made_ = false;
};
