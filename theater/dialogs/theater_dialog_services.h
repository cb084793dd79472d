#pragma once

// What the theater's dialogs ask of the theater window. The window implements it and passes
// itself to each dialog's entry point; the dialogs keep no global to reach it, so each one
// runs with a host of its own. Window thread only.

#include "platform/vcl/graphics.h"

#include <QString>
#include <QStringList>

class TAlbumListIterator;
class TScrobbler;

class TTheaterDialogServices {
public:
    virtual ~TTheaterDialogServices() = default;

    // Resets the shown album list to the whole library.
    virtual void ShowAllLibraryAlbums() = 0;
    // Adds the folder to the folder filter (replace: it becomes the only one), records the
    // filter and repaints.
    virtual void SetFolderFilter(const QString& folder, bool replace) = 0;
    // Applies the colour scheme of that name.
    virtual void SelectSchemeByName(const QString& name) = 0;
    // The automatic lyrics search switch and its option check box (cbLyricsAutoSearch).
    virtual void SetLyricsAutoSearch(bool on) = 0;
    // Fills the last.fm option controls again from the scrobbler.
    virtual void FillLastFmControls() = 0;
    // Fills both key-scheme lists again and applies the chosen schemes.
    virtual void FillHotkeySchemes() = 0;
    // The window's frame rectangle, its client size and the height of its bottom panel.
    virtual vcl::TRect TheaterBoundsRect() const = 0;
    virtual vcl::TPoint TheaterClientSize() const = 0;
    virtual int BottomPanelHeight() const = 0;
    // The theater's scrobbler.
    virtual TScrobbler& Scrobbler() = 0;
    // The album browser's iterator: the shown album list at the browser's first album; null
    // while there is no list.
    virtual TAlbumListIterator* AlbumBrowserIterator() = 0;
    // The to-go window's texts: the theater's "gAToGoStrings" (13 entries, language applied).
    virtual QStringList ToGoTexts() const = 0;
};
