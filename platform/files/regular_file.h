#pragma once

#include <QByteArray>

#include <sys/types.h>

// Opens a path (file system bytes) that must be a regular file, without ever blocking: a pipe
// or device named like a music file would otherwise stop the opening thread for good (opening a
// FIFO waits for a writer, reading a terminal waits for input). The open itself does not block
// and anything but a regular file is refused. The descriptor keeps its non-blocking flag, which
// reads and writes of a regular file ignore (they wait for the disk all the same), so opening
// costs no calls beyond the open and one status. `flags` are open(2)'s (close-on-exec is always
// added); -1 on failure, with errno set. `size`, when given, receives the file's size.
int OpenRegularFile(const QByteArray& nativePath, int flags, mode_t permissions = 0666,
                    qint64* size = nullptr);
