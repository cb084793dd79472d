#pragma once

// What the theater's dialogs ask of the theater window. The window implements it and passes
// itself to each dialog's entry point; the dialogs keep no global to reach it, so each one
// runs with a host of its own. Window thread only.

#include <QString>

class TTheaterDialogServices {
public:
    virtual ~TTheaterDialogServices() = default;

    // Resets the shown album list to the whole library.
    virtual void ShowAllLibraryAlbums() = 0;
    // Adds the folder to the folder filter (replace: it becomes the only one), records the
    // filter and repaints.
    virtual void SetFolderFilter(const QString& folder, bool replace) = 0;
};
