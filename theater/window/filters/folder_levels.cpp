/*
 * Walks from a start folder down to the selected one, one path segment per step, and derives each
 * level purely by comparing path strings, so the disk is never read. Start, selection and album
 * folders are cleaned first because the comparisons are exact and case-sensitive.
 */
#include "theater/window/filters/folder_levels.h"

#include <QDir>

#include <algorithm>
#include <set>

namespace {

QString clean(const QString& path)
{
    return QDir::cleanPath(path);
}

bool below(const QString& parent, const QString& path)
{
    // The added slash keeps "/music2" from counting as below "/music"; a folder is not below
    // itself.
    return path.startsWith(parent + QLatin1Char('/'), Qt::CaseSensitive);
}

QStringList subFoldersOf(const QString& parent, const QStringList& albumFolders)
{
    std::set<QString> found;
    for (const QString& folder : albumFolders) {
        // An album deeper down counts for its direct child; the set merges repeats.
        const QString child = ChildOnTheWay(parent, clean(folder));
        if (!child.isEmpty())
            found.insert(child);
    }
    QStringList result(found.begin(), found.end());
    std::sort(result.begin(), result.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return result;
}

}  // namespace

QString ChildOnTheWay(const QString& parent, const QString& path)
{
    if (!below(parent, path))
        return {};
    // For "/m" and "/m/a/b" the search starts at 3, finds the slash at 4 and yields "/m/a".
    const int end = int(path.indexOf(QLatin1Char('/'), parent.size() + 1));
    return end < 0 ? path : path.left(end);
}

std::vector<TFolderLevel> FolderLevels(const QString& start, const QString& selected,
                                       const QStringList& albumFolders, bool openLast)
{
    std::vector<TFolderLevel> levels;
    const QString root = clean(start);
    const QString target = clean(selected);
    if (target != root && !below(root, target))
        return levels;
    QString parent = root;
    while (int(levels.size()) < kFolderLevelsMax) {
        const bool last = parent == target;
        if (last && !openLast)
            break;
        TFolderLevel level {parent, subFoldersOf(parent, albumFolders)};
        if (level.SubFolders.isEmpty())
            break;
        levels.push_back(std::move(level));
        if (last)
            break;
        // Never empty here, since target still lies strictly below parent.
        parent = ChildOnTheWay(parent, target);
    }
    return levels;
}
