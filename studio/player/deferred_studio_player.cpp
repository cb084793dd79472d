/*
 * Stands in for the studio's player until the real one is needed. Calls that need the engine go
 * through Player(), which runs the maker once and links the real player's state events to this
 * object's own handler. The const queries, Stop and SeekToFraction look at player_ directly, so
 * they never cause the making and give a fixed answer or do nothing while it is null.
 */
#include "studio/player/deferred_studio_player.h"

#include <utility>

TDeferredStudioPlayer::TDeferredStudioPlayer(std::function<TStudioAlbumPlayer*()> make,
                                             std::function<int()> startVolume)
    : make_(std::move(make)), startVolume_(std::move(startVolume))
{}

TStudioAlbumPlayer* TDeferredStudioPlayer::Player()
{
    // Tests made_, not player_, so a maker that answered null is not asked again. The flag is set
    // before make_ runs: a call that comes back here during the making gets null instead of
    // starting a second one.
    if (!made_) {
        made_ = true;
        player_ = make_ ? make_() : nullptr;
        // The handler is looked up at each event, so OnPlayStateChange may be set or replaced
        // before or after the engine is made.
        if (player_)
            player_->OnPlayStateChange = [this](int code, const TStudioPlayEvent* song) {
                if (OnPlayStateChange)
                    OnPlayStateChange(code, song);
            };
    }
    return player_;
}

void TDeferredStudioPlayer::LoadAlbum(const QStringList& files)
{
    if (TStudioAlbumPlayer* player = Player())
        player->LoadAlbum(files);
}

bool TDeferredStudioPlayer::OpenFolder(const QString& folder)
{
    TStudioAlbumPlayer* player = Player();
    return player && player->OpenFolder(folder);
}

void TDeferredStudioPlayer::PlayFolder(const QString& path)
{
    if (TStudioAlbumPlayer* player = Player())
        player->PlayFolder(path);
}

std::vector<TStudioSong> TDeferredStudioPlayer::Songs() const
{
    return player_ ? player_->Songs() : std::vector<TStudioSong> {};
}

QString TDeferredStudioPlayer::AlbumCaption() const
{
    return player_ ? player_->AlbumCaption() : QString();
}

int TDeferredStudioPlayer::AlbumRating() const
{
    // -2 stands for no rating, as it does for a real player.
    return player_ ? player_->AlbumRating() : -2;
}

bool TDeferredStudioPlayer::PlaySong(int index, int deck, int startSeconds)
{
    TStudioAlbumPlayer* player = Player();
    return player && player->PlaySong(index, deck, startSeconds);
}

TStudioHistoryInfo TDeferredStudioPlayer::CreateFromPlayer()
{
    TStudioAlbumPlayer* player = Player();
    return player ? player->CreateFromPlayer() : TStudioHistoryInfo {};
}

int TDeferredStudioPlayer::State() const
{
    return player_ ? player_->State() : 0;
}

bool TDeferredStudioPlayer::IsPlaying() const
{
    return player_ && player_->IsPlaying();
}

void TDeferredStudioPlayer::TogglePause()
{
    if (TStudioAlbumPlayer* player = Player())
        player->TogglePause();
}

void TDeferredStudioPlayer::Stop(int deck)
{
    // Nothing plays before the engine exists.
    if (player_)
        player_->Stop(deck);
}

bool TDeferredStudioPlayer::PlayNext(int n)
{
    TStudioAlbumPlayer* player = Player();
    return player && player->PlayNext(n);
}

bool TDeferredStudioPlayer::PlayPrevious(int n)
{
    TStudioAlbumPlayer* player = Player();
    return player && player->PlayPrevious(n);
}

void TDeferredStudioPlayer::SeekToFraction(double fraction)
{
    if (player_)
        player_->SeekToFraction(fraction);
}

void TDeferredStudioPlayer::MuteOutput()
{
    // Goes through Player(), so a mute asked for before the first play makes the engine instead of
    // being lost.
    if (TStudioAlbumPlayer* player = Player())
        player->MuteOutput();
}

void TDeferredStudioPlayer::UnmuteOutput()
{
    if (TStudioAlbumPlayer* player = Player())
        player->UnmuteOutput();
}

int TDeferredStudioPlayer::GetVolume() const
{
    if (player_)
        return player_->GetVolume();
    // Also the lasting answer when the maker gave null; 100 when no start volume function was
    // passed.
    return startVolume_ ? startVolume_() : 100;
}

void TDeferredStudioPlayer::SetVolume(int volume)
{
    if (TStudioAlbumPlayer* player = Player())
        player->SetVolume(volume);
}

void TDeferredStudioPlayer::ReadWaveVolume(bool raiseLow)
{
    if (TStudioAlbumPlayer* player = Player())
        player->ReadWaveVolume(raiseLow);
}
