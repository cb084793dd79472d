#include "foundation/files/wide_paths.h"
#include "library/scan/file_manager.h"

#include <vector>

namespace {

struct FolderGroup {
    QString folder;
    int count;
};

// One pass of the grouping over sorted folders. The first group starts at the first folder's
// parent, later ones at the folder itself; a group climbs one level to take in a folder beside
// it while it is small enough (and, with stopAtRoot, never up to the root, which would make the
// whole disk one start directory).
QStringList groupFolders(const QStringList& folders, bool stopAtRoot)
{
    std::vector<FolderGroup> groups;
    for (const QString& folder : folders) {
        if (groups.empty()) {
            groups.push_back({ParentFolderStep(folder), 1});
            continue;
        }
        FolderGroup& group = groups.back();
        if (IsPathInFolder(group.folder, folder)) {
            ++group.count;
            continue;
        }
        const QString parent = ParentFolderStep(group.folder);
        const bool mayClimb
            = !parent.isEmpty() && group.count <= 100 && !(stopAtRoot && parent == QLatin1String("/"));
        if (mayClimb && IsPathInFolder(parent, folder)) {
            group.folder = parent;
            ++group.count;
        } else {
            groups.push_back({folder, 1});
        }
    }
    QStringList result;
    for (const FolderGroup& group : groups)
        result.append(group.folder);
    result.sort();
    return result;
}

}  // namespace

QStringList GuessStartFolders(QStringList albumFolders)
{
    // Paths compare exactly here (names differing in case are distinct folders), so the
    // folders are sorted as they are.
    albumFolders.sort();
    QStringList groups = groupFolders(albumFolders, true);
    if (groups.size() > 30)
        groups = groupFolders(groups, false);
    return groups;
}
