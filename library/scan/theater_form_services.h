#pragma once

class TAlbumList;

// What the library's scanner and organizer ask of the theater window, which owns the shown
// album views and artist groups (the window is built elsewhere; it implements this, and the
// tools and tests give their own). Window thread only.
class TTheaterFormServices {
public:
    virtual ~TTheaterFormServices() = default;

    // The albums' contents changed: the window refreshes them in its views and artist groups
    // and marks the album cache modified.
    virtual void RefreshChangedAlbums(TAlbumList& albums, bool redraw) = 0;
    // New albums join the library (the window takes them over); removed albums leave it (the
    // window keeps them alive until shutdown, as other objects may still point at them).
    virtual void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) = 0;
};

// The running theater window; null while there is none.
extern TTheaterFormServices* gTheaterForm;
