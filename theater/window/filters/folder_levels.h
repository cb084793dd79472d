#pragma once

// The folder bar's levels below a start folder: for each folder on the way from the start
// folder down to the selected folder, the sub-folders of that folder that hold albums (and the
// selected folder's own sub-folders when its level is open). Pure functions of the paths given.

#include <QString>
#include <QStringList>

#include <vector>

struct TFolderLevel {
    QString Parent;  // the folder whose sub-folders the level lists
    QStringList SubFolders;  // full paths, sorted ignoring case
    bool operator==(const TFolderLevel&) const = default;
};

// The deepest level the bar shows.
constexpr int kFolderLevelsMax = 21;

// The levels from `start` down to `selected` (a folder at or below start; none when it is
// elsewhere). A level is listed only when its folder has album sub-folders. `openLast` adds the
// level of the selected folder's own sub-folders.
std::vector<TFolderLevel> FolderLevels(const QString& start, const QString& selected,
                                       const QStringList& albumFolders, bool openLast);
// The folder directly below `parent` on the way to `path`; empty when path is not below parent.
QString ChildOnTheWay(const QString& parent, const QString& path);
