#pragma once

// The studio's album player on the audio engine (TAlbumPlayer) as the studio window drives it:
// an album made from the listed files, songs by their index in the player's current album, and
// the engine's state events with the song's place in that album. The album made from files is
// kept here while the player plays from it, and a replaced one while a deck of the engine still
// holds one of its songs (a stopped deck keeps its last song). Window thread only.

#include "studio/player/studio_album_player.h"

#include <memory>
#include <vector>

class TAlbum;
class TAlbumPlayer;
class TSong;

class TStudioAudioPlayer final : public TStudioAlbumPlayer {
public:
    // The player must outlive this object; its state events come here from now on.
    explicit TStudioAudioPlayer(TAlbumPlayer& player);
    ~TStudioAudioPlayer() override;
    TStudioAudioPlayer(const TStudioAudioPlayer&) = delete;
    TStudioAudioPlayer& operator=(const TStudioAudioPlayer&) = delete;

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
    TSong* songAt(int index) const;
    // Frees the replaced albums none of whose songs is on a deck any more.
    void releaseRetiredAlbums();

    TAlbumPlayer& player_;
    std::unique_ptr<TAlbum> album_;
    std::vector<std::unique_ptr<TAlbum>> retired_;
};
