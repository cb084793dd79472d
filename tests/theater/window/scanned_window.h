#pragma once

// The theater window as the window tests open it: made in theater mode, shown, its first show
// done (no browsing of an earlier window restored), a music folder scanned into its library and the album browser showing that many albums.

#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/views/album_browser.h"
#include "theater/window/frm_images.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

namespace zv::test {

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

}  // namespace zv::test
