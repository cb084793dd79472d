#pragma once

#include <QString>

#include <functional>

// The file operations the windows run through the Windows shell's file-operation engine, done
// here with the file system directly: deleting to the trash, moving files and folders, and
// copying folders. Each returns true on success. Any thread may call them; the question that
// ShellCopyFolder asks runs on the caller's thread.

// Flags of the shell operations that change what happens here. The others the callers pass
// (allow-undo, no-recursion, the nuke warning, no security attributes) have nothing to change.
inline constexpr quint32 FOF_SILENT = 0x0004;
inline constexpr quint32 FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr quint32 FOF_NOCONFIRMATION = 0x0010;
inline constexpr quint32 FOF_ALLOWUNDO = 0x0040;
inline constexpr quint32 FOF_NOCONFIRMMKDIR = 0x0200;
inline constexpr quint32 FOF_NOCOPYSECURITYATTRIBS = 0x0800;
inline constexpr quint32 FOF_NORECURSION = 0x1000;
inline constexpr quint32 FOF_WANTNUKEWARNING = 0x4000;

// Moves a file or folder to the user's trash. True without action for the root ("/" or no path);
// false, the entry left in place, when the user's trash folder cannot be made.
bool ShellDeleteToRecycleBin(const QString& path, bool silent);

// Moves a file to `target`, making the target's folder when missing. With `deleteExisting` an
// existing target file is deleted first (false when that fails). A target that still exists
// gets a free name beside it with FOF_RENAMEONCOLLISION, is replaced with FOF_NOCONFIRMATION,
// and otherwise stops the move (false): nothing is ever overwritten without being asked for.
bool ShellMoveFile(const QString& source, const QString& target, quint32 extraFlags, bool deleteExisting);

// Moves (renames) a folder to `target`; an existing target gets a free name beside it with
// FOF_RENAMEONCOLLISION and otherwise stops the move.
bool ShellMoveFolder(const QString& source, const QString& target, quint32 extraFlags);

// Copies the folder `source` into `targetFolder` (as targetFolder/<name of source>), files of
// the same name replaced. When that folder already exists, asks first (text "The destination
// folder already exists!\n\rDo you want to move the folder anyway?", caption "Moving folder")
// and gives up with false unless the answer is OK.
bool ShellCopyFolder(const QString& source, const QString& targetFolder);

// The OK/Cancel question of ShellCopyFolder: returns true for OK. The windowed programs set
// one that shows a message box; without one (no desktop, tests) the answer is Cancel, so
// nothing is merged into an existing folder unasked.
using TShellConfirm = std::function<bool(const QString& text, const QString& caption)>;
void SetShellConfirm(TShellConfirm confirm);
