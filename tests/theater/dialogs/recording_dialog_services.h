/*
 * Stands in for the theater when dialogs are tested: actions are appended to Calls as text, while
 * getters return public fields that a test can set beforehand. The getters leave no line, so a
 * comparison of Calls does not depend on how often a dialog asks for a size.
 */
#pragma once

#include "online/services/scrobbler.h"
#include "theater/dialogs/theater_dialog_services.h"
#include "theater/window/base/texts.h"

#include <QStringList>

namespace zv::test {

// The theater's side of the dialogs in tests: every call, in order, as one line, and a
// scrobbler of its own.
class RecordingDialogServices : public TTheaterDialogServices {
public:
    void ShowAllLibraryAlbums() override { Calls.append(QStringLiteral("ShowAllLibraryAlbums")); }
    void SetFolderFilter(const QString& folder, bool replace) override
    {
        // A folder "Music" with replace set gives "SetFolderFilter Music replace". Passing both
        // values to one arg() keeps a "%2" inside the folder name from being substituted.
        Calls.append(QStringLiteral("SetFolderFilter %1 %2")
                         .arg(folder, replace ? QStringLiteral("replace") : QStringLiteral("add")));
    }
    void SelectSchemeByName(const QString& name) override
    {
        Calls.append(QStringLiteral("SelectSchemeByName ") + name);
    }
    void SetLyricsAutoSearch(bool on) override
    {
        Calls.append(QStringLiteral("SetLyricsAutoSearch ")
                     + (on ? QStringLiteral("on") : QStringLiteral("off")));
    }
    void FillLastFmControls() override { Calls.append(QStringLiteral("FillLastFmControls")); }
    void FillHotkeySchemes() override { Calls.append(QStringLiteral("FillHotkeySchemes")); }
    TScrobbler& Scrobbler() override { return scrobbler; }
    vcl::TRect TheaterBoundsRect() const override { return Bounds; }
    vcl::TPoint TheaterClientSize() const override { return ClientSize; }
    int BottomPanelHeight() const override { return BottomPanel; }
    TAlbumListIterator* AlbumBrowserIterator() override { return BrowserIterator; }
    QStringList ToGoTexts() const override { return ToGo; }

    QStringList Calls;
    TScrobbler scrobbler;
    // Left, top, width and height, so the right edge is 900 and the bottom 650.
    vcl::TRect Bounds = vcl::Bounds(100, 50, 800, 600);
    vcl::TPoint ClientSize {792, 570};
    int BottomPanel = 40;
    TAlbumListIterator* BrowserIterator = nullptr;  // not owned
    // The theater's to-go texts.
    QStringList ToGo = gAToGoStrings;
};

}  // namespace zv::test
