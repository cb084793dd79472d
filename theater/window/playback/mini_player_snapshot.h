#pragma once

// The mini player's side of the now-playing snapshot: it never fills the record itself but
// shows the last one the theater sent, on every snapshot and on each tick of its update timer
// (500 ms while the theater plays, 1000 ms after the theater stopped). Main thread only.

#include "platform/vcl/component.h"
#include "platform/win/win_types.h"

class TCommandRecord;

namespace vcl {
class TTimer;
}

class TMiniPlayerSnapshotHost {
public:
    virtual ~TMiniPlayerSnapshotHost() = default;
    virtual bool TheaterRunning() const = 0;
    // The play bar takes the snapshot's play state, texts, times, rating and switches.
    virtual void LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning) = 0;
    virtual int EngineVolume() const = 0;
    // Straight into the engine: no fade, the system volume untouched.
    virtual void SetEngineVolume(int volume) = 0;
    virtual void Repaint() = 0;
};

class TMiniPlayerSnapshot : public vcl::TComponent {
public:
    static constexpr int kPlayingIntervalMs = 500;
    static constexpr int kStoppedIntervalMs = 1000;

    // `snapshot` is the record the mini player keeps (gNowPlaying in the program).
    TMiniPlayerSnapshot(vcl::TComponent* owner, TMiniPlayerSnapshotHost& host, TCommandRecord& snapshot);

    // WM_COPYDATA: takes a whole snapshot (see TakeNowPlaying) and shows it; false when refused.
    bool WMCopyData(const win::COPYDATASTRUCT* data);
    // Shows the kept snapshot. Without a theater the bar shows nothing playing and the mini
    // player keeps its own volume (the snapshot's volume is the theater's); with one the
    // engine takes the snapshot's volume (clamped to 0..100, it comes from another process).
    // Repaints when `repaint`.
    void ShowNowPlaying(bool repaint);

    // Disabled at start; the protocol's codes 3 and 4 set its interval.
    vcl::TTimer* tmMiniPlayerUpdate;

private:
    TMiniPlayerSnapshotHost& host_;
    TCommandRecord& snapshot_;
};
