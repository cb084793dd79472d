#pragma once

// Whether an album may be shown or played: its folder must still be there. For a missing folder
// the user is asked whether the album leaves the library (the library's one "Folder not found"
// question and its run-wide count, library/scan/missing_folder_question.h); a Yes removes it
// through the window. Window thread only.

class TAlbum;
class TTheaterFormServices;

// The silent check: true for a compilation and for an album whose folder exists; false for
// null and for a missing folder, without asking anything.
bool IsAlbumPresent(const TAlbum* Album);

// True for null, for compilations and for an album whose folder exists; otherwise false, after
// the question (and the removal through Window on a Yes).
bool VerifyAlbumFolder(TAlbum* Album, TTheaterFormServices& Window);
