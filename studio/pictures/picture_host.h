#pragma once

// What the studio's picture pane and picture commands need of the studio window: its folders,
// its file list and the web pane's picks. The window implements it; tests use a recording
// fake. Main thread only.

#include <QString>

class TPictureHost {
public:
    virtual ~TPictureHost() = default;

    // The folder of the active file list.
    virtual QString FileListFolder() const = 0;
    // The active folder tree's selected folder.
    virtual QString SelectedTreeFolder() const = 0;
    // The full path of the file list's first row whose file name equals `name` without regard
    // to case; empty when there is none.
    virtual QString FileViewRowPath(const QString& name) const = 0;
    // The web pane's artist and album picks.
    virtual QString WebArtistPick() const = 0;
    virtual QString WebAlbumPick() const = 0;
    // Opens the options dialog on its cover-naming settings.
    virtual void ShowNamingOptions() = 0;
};
