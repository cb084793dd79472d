#pragma once

#include <QByteArray>

#include <sys/types.h>

// Opens a path (file system bytes) that must be a regular file, without ever blocking: a pipe
// or device named like a music file would otherwise stop the opening thread for good (opening a
// FIFO waits for a writer, reading a terminal waits for input). The open itself does not block,
// anything but a regular file is refused, and the descriptor handed back blocks again as usual.
// `flags` are open(2)'s (close-on-exec is always added); -1 on failure, with errno set.
int OpenRegularFile(const QByteArray& nativePath, int flags, mode_t permissions = 0666);
