#pragma once

// The theater window as the window tests open it: made in theater mode, shown, its first show
// done (no browsing of an earlier window restored), a music folder scanned into its library and
// the album browser showing that many albums.

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/window/frm_images/frm_images.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace zv::test {

// A library of its own at `root` for the next window: `albums` folders "Artist i - Album i" of one
// short song each, no album cache or saved browsing of an earlier window, the window in a normal
// frame.
inline void WriteNumberedLibrary(const QString& root, int albums)
{
    QDir(root).removeRecursively();
    QFile::remove(TAlbumDiskCache::DefaultPath());
    ForgetSavedBrowsing();
    for (int i = 0; i < albums; ++i) {
        const QString folder = root + QStringLiteral("/Artist %1 - Album %1").arg(i);
        QDir().mkpath(folder);
        writeAll(folder + QStringLiteral("/01 One.wav"), toneWav(22050));
    }
    gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    gSettings->WriteSectionBool(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), false);
}

inline testing::AssertionResult OpenScannedWindow(std::unique_ptr<TFrmImages>& window, const QString& folder,
                                                  std::size_t albums)
{
    ForgetSavedBrowsing();
    window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    window->Show();
    if (!pumpUntil([&] { return window->FirstShowDone(); }))
        return testing::AssertionFailure() << "the first show did not end";
    const int before = window->ScanMerge()->FinishedCount();
    if (!gFileManager->ScanFolder(folder, true))
        return testing::AssertionFailure() << "no scan of " << folder.toStdString();
    if (!pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000))
        return testing::AssertionFailure() << "the scan did not end";
    if (!pumpUntil([&] { return window->AlbumBrowser()->VisibleAlbums.size() == albums; }))
        return testing::AssertionFailure()
            << "the browser shows " << window->AlbumBrowser()->VisibleAlbums.size() << " albums, not "
            << albums;
    return testing::AssertionSuccess();
}

// Every running timer of the owner and of the components it owns, started again on the clock
// installed now: a test that installs its clock after the window opened then owns all of the
// window's time.
inline void RestartTimersOnTheClock(vcl::TComponent& owner)
{
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        vcl::TComponent* component = owner.Components(i);
        if (auto* timer = dynamic_cast<vcl::TTimer*>(component); timer && timer->Enabled()) {
            timer->SetEnabled(false);
            timer->SetEnabled(true);
        }
        RestartTimersOnTheClock(*component);
    }
}

}  // namespace zv::test
