#pragma once

// The folder tree's commands on whole folders: favourites made of folders (one folder, or the
// library's start folders) and a folder moved into another. Nothing replaces an existing file
// or folder. Any thread.

#include <QString>
#include <QStringList>

class TkxIniFile;

// A favourite (shell link) of `folder` in the folder `favorites` (made when missing), named after
// the folder's last name with ".lnk" ("Root.lnk" for "/"; a free name "(n)" when taken) and
// described by that name. The link's path; empty on failure.
QString AddFolderFavorite(const QString& favorites, const QString& folder);

// The folders the favourites of `favorites` lead to (links read without resolving), lower-cased.
QStringList FavoriteTargets(const QString& favorites);

// "Import": each start folder of the library (section "Start Directories" of `settings`: "Count"
// and the folders under "0", "1", ...) that no favourite leads to yet (compared lower-cased)
// gets one (AddFolderFavorite). How many were made.
int ImportStartFoldersAsFavorites(TkxIniFile& settings, const QString& favorites);

// "Move to": moves `folder` into `target` under its own name, never over an existing entry
// (across file systems by a copy). The folder's new path; empty when it could not move (it then
// stays where it was).
QString MoveFolderInto(const QString& folder, const QString& target);
