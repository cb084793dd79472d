#pragma once

// The theater's side of the dialogs in benchmarks: a theater of fixed size that does nothing
// asked of it and has no album browser.

#include "theater/dialogs/theater_dialog_services.h"

#include <cstdlib>

class QuietServices : public TTheaterDialogServices {
public:
    void ShowAllLibraryAlbums() override {}
    void SetFolderFilter(const QString&, bool) override {}
    void SelectSchemeByName(const QString&) override {}
    void SetLyricsAutoSearch(bool) override {}
    void FillLastFmControls() override {}
    void FillHotkeySchemes() override {}
    vcl::TRect TheaterBoundsRect() const override { return vcl::Bounds(0, 0, 1024, 768); }
    vcl::TPoint TheaterClientSize() const override { return {1024, 740}; }
    int BottomPanelHeight() const override { return 40; }
    // No benchmark reaches the scrobbler.
    TScrobbler& Scrobbler() override { std::abort(); }
    TAlbumListIterator* AlbumBrowserIterator() override { return nullptr; }
    QStringList ToGoTexts() const override { return {}; }
};
