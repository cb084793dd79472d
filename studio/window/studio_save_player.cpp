/*
 * Answers a save's questions about playback by calling the two stored functions on each request,
 * so a player made or dropped later is noticed.
 */
#include "studio/window/studio_save_player.h"

#include "studio/player/studio_album_player.h"

#include <utility>

namespace {
// The studio plays on its first deck only.
constexpr int kStudioDeck = 0;
}  // namespace

TWindowSavePlayer::TWindowSavePlayer(std::function<TStudioAlbumPlayer*()> player,
                                     std::function<QString()> playingFile)
    : player_(std::move(player)), playingFile_(std::move(playingFile))
{}

QString TWindowSavePlayer::CurrentFile() const
{
    // Without a player the path function is not called and the answer is empty.
    return player_() ? playingFile_() : QString();
}

bool TWindowSavePlayer::IsPlaying() const
{
    TStudioAlbumPlayer* player = player_();
    return player && player->IsPlaying();
}

void TWindowSavePlayer::Stop()
{
    if (TStudioAlbumPlayer* player = player_())
        player->Stop(kStudioDeck);
}
