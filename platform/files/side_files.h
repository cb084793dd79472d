#pragma once

#include <QByteArray>

#include <sys/types.h>

// The hidden files the system writes beside a file while it replaces, copies or backs it up:
// ".<file name>~z<kind letter><six letters or digits>" in the file's folder (the file name cut
// to 200 bytes, so that the name fits a folder entry). The kind letter tells a replacement copy
// ('v'), a partial copy of a copy operation ('p') and the backup of a picture save ('b') apart,
// so that one writer never takes another's file for its own. A user's file that merely looks
// like one ("song.mp3~", "song.mp3.bak", other letters or lengths) is never touched.
//
// Paths are the file system's bytes. Any thread may call these.

enum class SideFileKind : char { Replacement = 'v', PartialCopy = 'p', Backup = 'b' };

// Creates a new side file of `kind` for the file at `target` (in target's folder, links not
// resolved here): exclusively, never through an existing name or link, with the creation mode
// `mode` (the umask applies). First removes the stale side files of that kind that an
// interrupted write of the same file left behind. The descriptor holds an advisory lock on the
// new file for as long as it is open, so that a writer's file still in use is never taken for
// stale; keep it open until the file is renamed or removed. Returns the descriptor and the path,
// or -1.
int CreateSideFile(const QByteArray& target, SideFileKind kind, mode_t mode, QByteArray& path);

// Removes the side files of `kind` for `target` that no running writer holds (links of that
// name too, never what they lead to).
void RemoveStaleSideFiles(const QByteArray& target, SideFileKind kind);
