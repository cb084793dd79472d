// The window's answers to the worker that saves an album picture into its songs' tags.

#include "theater/window/adapters/album_art_adapter.h"

#include "audio/audio_manager.h"
#include "theater/window/base/common.h"

TAlbumArtAdapter::TAlbumArtAdapter(TWindowCommon& common, TWindowPart<TAudioManager> audio)
    : common_(common), audio_(audio)
{}

bool TAlbumArtAdapter::Closing() const
{
    return common_.Closing();
}

int TAlbumArtAdapter::SuspendPlaybackOf(const QString& fileName)
{
    return audio_ ? SuspendPlaybackOfFile(*audio_, fileName) : -1;
}

void TAlbumArtAdapter::RestorePlaybackOf(int deck, const QString& fileName)
{
    if (audio_)
        RestorePlaybackOfFile(*audio_, deck, fileName);
}
