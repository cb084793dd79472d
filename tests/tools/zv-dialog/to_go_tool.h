#pragma once

// zv-dialog's "to-go FOLDER...": the to-go window with a job per album folder, until closed.

#include <QStringList>

class TTheaterDialogServices;

namespace zv::dialog {

class Remote;

// With a remote, "ready to-go ..." tells when the window is shown and two commands answer:
//   togo       "togo jobs=N items=N needed=BYTES start=STATE blue=N copying=FILE bars=0|1
//              target=FOLDER" (blue: target rows drawn blue; copying: the file label; bars:
//              the progress bars shown)
//   togo-add   adds the folders' jobs again, then "togo-added"
// slowCopyMs sleeps before each step of a copy.
int RunToGo(TTheaterDialogServices& services, const QStringList& folders, int slowCopyMs, Remote* remote);

}  // namespace zv::dialog
