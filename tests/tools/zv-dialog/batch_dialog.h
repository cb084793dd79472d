#pragma once

// zv-dialog's "batch": the batch cover and lyrics update over the library, until it is closed.

class TTheaterDialogServices;

namespace zv::dialog {

class Remote;

// Gives every song of the library that has no stored lyrics the text "Lyrics of TITLE", shows
// the window (ShowBatchProcessing) and returns when it is closed, printing each row as
// "row FILE IMAGE|LYRICS" then. With a remote it answers "rows" with "rows COUNT REPORTED"
// (REPORTED: the rows whose two status columns are filled).
int BatchDialog(TTheaterDialogServices& services, Remote* remote);

}  // namespace zv::dialog
