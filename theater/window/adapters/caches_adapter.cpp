// The window's answers to the picture memory cache's flush and to the cache options pages.

#include "theater/window/adapters/caches_adapter.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/options/panel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStorageInfo>
#include <QWidget>

#include <malloc.h>

TCachesAdapter::TCachesAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                               TImageCacheValues& manual, TWindowPart<TAlbumBitmaps> bitmaps,
                               TWindowPart<TOptionsPanel> options)
    : window_(window), common_(common), views_(views), manual_(manual), bitmaps_(bitmaps), options_(options)
{}

bool TCachesAdapter::Closing() const
{
    return common_.Closing();
}

// ---- the flush ----------------------------------------------------------------------------------

bool TCachesAdapter::InForeground() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive
        && window_.Form().Widget()->isVisible();
}

void TCachesAdapter::FlushImageCache()
{
    if (!bitmaps_)
        return;
    bitmaps_->FlushImageCache();
    // The covers given back are large blocks the allocator would otherwise keep for the process:
    // the flush is there so that the system gets the memory back while the user is away.
    malloc_trim(0);
}

void TCachesAdapter::UpdateImageCacheInfo()
{
    window_.UpdateImageCachePage();
}

// ---- the "Image Cache" page ------------------------------------------------------------------------

TMemoryFigures TCachesAdapter::MemoryFigures()
{
    return ReadMemoryFigures();
}

int TCachesAdapter::LoadedCovers()
{
    return bitmaps_ ? bitmaps_->GetLoadedCount(pkCover) : 0;
}

std::int64_t TCachesAdapter::LoadedCoverBytes()
{
    return bitmaps_ ? std::int64_t(bitmaps_->LoadedBytes(pkCover)) : 0;
}

TImageCachePage TCachesAdapter::UpdateImageCache()
{
    return window_.UpdateImageCachePage();
}

void TCachesAdapter::LoadManualSettings()
{
    LoadImageCacheSettings(*gSettings, manual_);
}

void TCachesAdapter::FlushCoversNow(int keep)
{
    if (bitmaps_)
        bitmaps_->TrimTo(pkCover, keep);
}

// ---- the "Disk Cache" page -------------------------------------------------------------------------

void TCachesAdapter::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TCachesAdapter::SetDoneEnabled(bool enabled)
{
    if (options_)
        options_->btnOptionsDone->SetEnabled(enabled);
}

std::int64_t TCachesAdapter::FreeDiskSpace()
{
    return QStorageInfo(gAppDataDir).bytesAvailable();
}

void TCachesAdapter::ThumbnailsDeleted()
{
    if (bitmaps_)
        bitmaps_->FlushImageCache();
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
