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

// The result of the window's background album check, handed from its worker to the window
// thread: the library album and a new album read again from its folder. The window frees both
// the record and the scanned album; the library album stays the library's.
class TAlbumVerificationInfo {
public:
    TAlbumVerificationInfo(TAlbum* album, TAlbum* scannedAlbum) : Album(album), ScannedAlbum(scannedAlbum) {}

    TAlbum* Album;
    TAlbum* ScannedAlbum;
};
