/*
 * Asks the engine for its current song once and derives index, album and position from that,
 * throwing before the last two are filled.
 */
#include "audio/history_info.h"

#include <stdexcept>

#include "audio/album_player.h"
#include "library/model/compilation.h"
#include "library/model/song.h"

// Defined here because deleting Album needs the complete TAlbum, which the header only declares.
THistoryInfo::THistoryInfo() = default;
THistoryInfo::~THistoryInfo() = default;

std::unique_ptr<THistoryInfo> THistoryInfo::CreateFromPlayer(TAlbumPlayer& player)
{
    auto info = std::make_unique<THistoryInfo>();
    TAudioManager* engine = player.GetAudioManager();
    TSong* song = engine->GetCurrentSong();
    // Index stays 0, as for a first song, but FirstFlag stays false.
    if (song == nullptr)
        return info;
    info->Index = player.GetCompilation()->IndexOfSong(song);
    if (info->Index == -1)
        throw std::runtime_error("Unexpected value");
    if (song->Album != nullptr)
        info->Album.reset(song->Album->CreateEmptyCopy());
    if (const TSongInPlay* inPlay = engine->GetCurrentSongInPlay())
        info->Position = inPlay->Position;
    info->FirstFlag = true;
    info->SecondFlag = false;
    return info;
}
