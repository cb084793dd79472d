/*
 * Builds one group of controls for each of three disk caches and ties it to its own
 * TDiskCacheUpdateInfo. A click goes from the button straight to that object, which answers
 * through the private TDiskCacheHost base: InfoChanged copies its state into the controls,
 * SetOtherButtonsEnabled locks or frees the other groups, and FilesDeleted brings the free space
 * up to date. Groups are found by the number of their TDiskCacheKind, while one set of progress
 * controls serves the three caches.
 */
#include "theater/window/options/disk_cache_page.h"

#include "foundation/text/formatting.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/base/texts.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

namespace {

// Entries of "mgDiskCacheStrings".
enum {
    // The numbers are positions in the string list, so they must follow its order; 3, 8 and 9 are
    // left out because this page does not use those entries.
    kFreeDiskSpace = 0,
    kShowInfo = 1,
    kDeleteFiles = 2,
    kThumbnails = 4,
    kHttpCache = 5,
    kAlbumImages = 6,
    kProgress = 7,
    kCancel = 10,
    kDeleteQuestion = 11
};

// Reads the list at each call and keeps no copy, so tabOptSystemDiskCacheShow picks up a changed
// list by setting the captions again.
QString text(int index)
{
    return mgDiskCacheStrings.value(index);
}

}  // namespace

TDiskCachePage::TDiskCachePage(vcl::TWinControl* parent, TDiskCachePageHost& host,
                               const TDiskCacheFolders& folders)
    : host_(host)
{
    using namespace vcl;
    struct Made {
        TDiskCacheKind kind;
        const char* group;
        const char* count;
        const char* size;
        const char* info;
        const char* remove;
        QString folder;
        int caption;
    };
    const Made made[] = {
        {TDiskCacheKind::HttpCache, "grpHTTPCache", "lblHTTPCacheCount", "lblHTTPCacheSize",
         "btnShowHTTPCacheInfo", "btnClearHTTPCache", folders.HttpCache, kHttpCache},
        {TDiskCacheKind::Thumbnails, "grpThumbDiskCache", "lblThumbDiskCacheCount", "lblThumbDiskCacheSize",
         "btnThumbDiskCacheShowInfo", "btnAlbumArtClearThumbCache", folders.Thumbnails, kThumbnails},
        {TDiskCacheKind::AlbumImages, "grpImageDiskCache", "lblImageDiskCacheCount", "lblImageDiskCacheSize",
         "btnShowImageCacheInfo", "btnClearImageCache", folders.AlbumImages, kAlbumImages},
    };
    // The base is private, so the conversion to it has to be made here, inside a member of the
    // class.
    TDiskCacheHost& self = *this;
    int top = 8;
    for (const Made& m : made) {
        // The kind is the index into groups_, which InfoChanged and GroupOf rely on to find the
        // same entry.
        Group& g = groups_[std::size_t(m.kind)];
        g.Box = MakeOptionControl<TGroupBox>(parent, m.group, Bounds(12, top, 452, 78), text(m.caption));
        g.Count = MakeOptionControl<TLabel>(g.Box, m.count, Bounds(10, 22, 250, 20));
        g.Size = MakeOptionControl<TLabel>(g.Box, m.size, Bounds(10, 46, 250, 20));
        g.Info = MakeOptionControl<TButton>(g.Box, m.info, Bounds(270, 16, 170, 26), text(kShowInfo));
        g.Delete = MakeOptionControl<TButton>(g.Box, m.remove, Bounds(270, 44, 170, 26), text(kDeleteFiles));
        g.Cache.reset(new TDiskCacheUpdateInfo(self, m.kind, m.folder));
        TDiskCacheUpdateInfo* cache = g.Cache.get();
        // Both handlers hold the bare pointer, which is good only while groups_ keeps the object,
        // so the buttons must not be clicked once the page is gone.
        g.Info->OnClick = [cache](vcl::TComponent*) { cache->InfoClick(); };
        g.Delete->OnClick = [cache](vcl::TComponent*) { cache->DeleteClick(); };
        // Has to follow the filling of g, since InfoChanged looks the group up by kind and uses
        // its controls.
        InfoChanged(*cache);
        top += 86;
    }
    // These shortcuts hold only while HttpCache is 0, Thumbnails 1 and AlbumImages 2 in
    // TDiskCacheKind.
    btnShowHTTPCacheInfo = groups_[0].Info;
    btnClearHTTPCache = groups_[0].Delete;
    btnThumbDiskCacheShowInfo = groups_[1].Info;
    btnAlbumArtClearThumbCache = groups_[1].Delete;
    btnShowImageCacheInfo = groups_[2].Info;
    btnClearImageCache = groups_[2].Delete;

    // After three rounds top is 8 + 3 * 86 = 266, which puts this label at 270 and the progress
    // group at 296.
    lblDiskCacheFreeSpace = MakeOptionControl<TLabel>(parent, "lblDiskCacheFreeSpace",
                                                      Bounds(12, top + 4, 150, 20), text(kFreeDiskSpace));
    lblDiskCacheFreeSpaceValue
        = MakeOptionControl<TLabel>(parent, "lblDiskCacheFreeSpaceValue", Bounds(166, top + 4, 200, 20));
    grpDiskCacheProgress = MakeOptionControl<TGroupBox>(parent, "grpDiskCacheProgress",
                                                        Bounds(12, top + 30, 452, 74), text(kProgress));
    progDiskCache
        = MakeOptionControl<TProgressBar>(grpDiskCacheProgress, "progDiskCache", Bounds(10, 22, 430, 18));
    lblDiskCacheProgress
        = MakeOptionControl<TLabel>(grpDiskCacheProgress, "lblDiskCacheProgress", Bounds(10, 46, 430, 20));
    grpDiskCacheProgress->SetVisible(false);
}

TDiskCachePage::~TDiskCachePage() = default;

void TDiskCachePage::tabOptSystemDiskCacheShow()
{
    lblDiskCacheFreeSpace->SetCaption(text(kFreeDiskSpace));
    grpDiskCacheProgress->SetCaption(text(kProgress));
    for (const Group& g : groups_) {
        const int caption = g.Cache->Kind() == TDiskCacheKind::HttpCache ? kHttpCache
            : g.Cache->Kind() == TDiskCacheKind::Thumbnails              ? kThumbnails
                                                                         : kAlbumImages;
        g.Box->SetCaption(text(caption));
        InfoChanged(*g.Cache);
    }
    showFreeSpace();
}

void TDiskCachePage::showFreeSpace()
{
    lblDiskCacheFreeSpaceValue->SetCaption(FormatByteSize(true, 0, host_.FreeDiskSpace()));
}

void TDiskCachePage::SetOtherButtonsEnabled(const TDiskCacheUpdateInfo& busy, bool enabled)
{
    for (const Group& g : groups_) {
        // The busy cache keeps its own buttons, because one of them is the "Cancel" that stops it.
        if (g.Cache.get() == &busy)
            continue;
        g.Info->SetEnabled(enabled);
        g.Delete->SetEnabled(enabled);
    }
    host_.SetDoneEnabled(enabled);
}

// Copies the whole state each time, so a call needs no knowledge of what changed. Any caption of
// the work other than "Cancel" gives the button its resting text.
void TDiskCachePage::InfoChanged(const TDiskCacheUpdateInfo& info)
{
    const Group& g = groups_[std::size_t(info.Kind())];
    // The work names its states in English; the page shows the language's captions.
    g.Info->SetCaption(text(info.InfoCaption() == QLatin1String("Cancel") ? kCancel : kShowInfo));
    g.Delete->SetCaption(text(info.DeleteCaption() == QLatin1String("Cancel") ? kCancel : kDeleteFiles));
    g.Info->SetEnabled(info.InfoEnabled());
    g.Delete->SetEnabled(info.DeleteEnabled());
    g.Count->SetCaption(info.CountText());
    g.Size->SetCaption(info.SizeText());
    // The constructor calls this for each group before the progress controls exist; the null
    // pointer marks that stage.
    if (!grpDiskCacheProgress)
        return;
    grpDiskCacheProgress->SetVisible(info.ProgressVisible());
    // The range goes first, so that the position is set within this work's range and not within
    // that of the work before it.
    progDiskCache->SetRange(0, info.ProgressMax());
    progDiskCache->SetPosition(info.ProgressPosition());
    lblDiskCacheProgress->SetCaption(info.ProgressText());
}

bool TDiskCachePage::ConfirmDeleteAll()
{
    return vcl::Prompt().MessageBox(text(kDeleteQuestion), QStringLiteral("Zorvane"),
                                    vcl::MB_YESNO | vcl::MB_ICONQUESTION)
        == vcl::IDYES;
}

void TDiskCachePage::FilesDeleted(const TDiskCacheUpdateInfo& info, bool completed)
{
    // Done for a deletion that was broken off too, as it may already have freed some space; the
    // host hears only of a completed deletion of thumbnails.
    showFreeSpace();
    if (info.Kind() == TDiskCacheKind::Thumbnails && completed)
        host_.ThumbnailsDeleted();
}
