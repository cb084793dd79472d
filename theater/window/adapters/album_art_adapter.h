#pragma once

// TAlbumArtAdapter: the theater window's answers to the worker that saves an album picture into
// its songs' tags: whether the program closes, and the playback of a song file released for the
// write and brought back after it.
//
// It may touch only what it is built from: what the adapters share (closing) and the engine.
// Private to the window (theater/window); window thread only.

#include "theater/window/base/part.h"
#include "theater/window/picture/save_image_to_tags.h"

class TAudioManager;
class TWindowCommon;

class TAlbumArtAdapter final : public TSaveImageToTagsHost {
public:
    TAlbumArtAdapter(TWindowCommon& common, TWindowPart<TAudioManager> audio);

    // TSaveImageToTagsHost.
    bool Closing() const override;
    int SuspendPlaybackOf(const QString& fileName) override;
    void RestorePlaybackOf(int deck, const QString& fileName) override;

private:
    TWindowCommon& common_;
    TWindowPart<TAudioManager> audio_;
};
