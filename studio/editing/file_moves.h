#pragma once

#include <QString>

#include <functional>

class TMP3Tag;
struct TRenameOptions;

// The file-system steps of a save: moving a file into a subfolder, renaming it in place,
// tidying the folder a move emptied, and renaming a folder after its tags. None of them ever
// replaces another file or folder: the kernel refuses a target that exists (MovePathW), and a
// move picks a free name first. Any thread.

// Creates the target's folder with its missing parents and moves the file there. When the
// target name is taken the file gets a free name beside it ("name(1).mp3"); a name taken by
// another program meanwhile is tried again with the next free one. The path the file now has,
// or empty on failure (the file is then where it was, errno telling why).
QString MoveFileTo(const QString& source, const QString& target);

// Renames a file or folder within its folder, never over another one. A new name that differs
// only in letter case, on a file system that takes both names for the same entry, goes through
// a free temporary name. False on failure, the entry keeping its old name (errno telling why).
bool RenameInPlace(const QString& from, const QString& to);

// Why a rename or move failed, for the user, from the error the failing call left (errno).
QString MoveFailureReason(int error);

// Whether a file of the seven audio types lies in the folder or anywhere below it.
bool FolderHoldsAudioFiles(const QString& folder);
// Whether an mp3 file lies in the folder or anywhere below it.
bool FolderHoldsMp3Files(const QString& folder);
// Moves every file (not folder) of `folder` into `destination` (MoveFileTo); how many moved.
int MoveRemainingFiles(const QString& folder, const QString& destination);
// Sends the folder to the trash when it is empty; true when it went.
bool TrashFolderIfEmpty(const QString& folder);

// Adds the owner's write permission to a file (nothing wider); true when it is writable.
bool MakeOwnerWritable(const QString& path);

// The folder-rename command: the folder takes a name built from the tag of its first audio
// file (looked for up to three levels down) with `pattern` and the name limits of `options`.
// The message shown when it fails.
QString RenameFolderFailedTitle();  // "Renaming Folder"
QString RenameFolderFailedText();
// The new folder's path, or empty when there is no audio file, no name, or the rename failed
// (a folder of that name already there included).
QString RenameFolderAfterTag(const QString& folder, const QString& pattern, const TRenameOptions& options);
