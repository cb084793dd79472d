/*
 * Keeps the play bar and the engine's volume in step with a record that another process fills. An
 * accepted message and a timer tick both end in ShowNowPlaying, which works on the shared record
 * in place. Bytes it clears there stay cleared until the next accepted message.
 */
#include "theater/window/playback/mini_player_snapshot.h"

#include "foundation/process/command_record.h"
#include "platform/vcl/timer.h"
#include "theater/window/playback/now_playing.h"

#include <algorithm>

TMiniPlayerSnapshot::TMiniPlayerSnapshot(vcl::TComponent* owner, TMiniPlayerSnapshotHost& host,
                                         TCommandRecord& snapshot)
    : vcl::TComponent(owner), host_(host), snapshot_(snapshot)
{
    tmMiniPlayerUpdate = new vcl::TTimer(this);
    tmMiniPlayerUpdate->SetEnabled(false);
    tmMiniPlayerUpdate->SetInterval(kPlayingIntervalMs);
    tmMiniPlayerUpdate->SetOnTimer([this](vcl::TComponent*) {
        // A tick delivered after the timer was switched off must not repaint.
        if (tmMiniPlayerUpdate->Enabled())
            ShowNowPlaying(true);
    });
}

bool TMiniPlayerSnapshot::WMCopyData(const win::COPYDATASTRUCT* data)
{
    if (!TakeNowPlaying(data, snapshot_))
        return false;
    ShowNowPlaying(true);
    return true;
}

void TMiniPlayerSnapshot::ShowNowPlaying(bool repaint)
{
    const bool theater = host_.TheaterRunning();
    if (!theater) {
        // What the last theater sent must not look as if it still played.
        snapshot_.SetByte(TCommandRecord::kPlaying, 0);
        snapshot_.SetByte(TCommandRecord::kMiniPlayerFlag, 0);
    }
    host_.LoadIntoPlayBar(snapshot_, theater);
    // A received volume of 130 becomes 100; an equal engine volume is left alone.
    const int volume = std::clamp<std::int32_t>(snapshot_.Int32(TCommandRecord::kVolume), 0, 100);
    if (theater && volume != host_.EngineVolume())
        host_.SetEngineVolume(volume);
    if (repaint)
        host_.Repaint();
}
