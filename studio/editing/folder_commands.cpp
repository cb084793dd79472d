/*
 * Keeps favorite folders as shell links in one directory, and moves folders. AddFolderFavorite
 * writes a link and FavoriteTargets reads the targets back in lower case; the import of start
 * folders uses both to add only those not linked yet. MoveFolderInto is independent of the links.
 * An empty string from the adding or moving function means that nothing was done.
 */
#include "studio/editing/folder_commands.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/shell_link.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace folder_commands_detail {

const QString kLinkExtension = QStringLiteral(".lnk");

QString FavoriteName(const QString& folder)
{
    // QFileInfo gives no name for a path that ends in a slash, as "/" does, hence the substitute.
    const QString name = QFileInfo(folder).fileName();
    return name.isEmpty() ? QStringLiteral("Root") : name;
}

}  // namespace folder_commands_detail

using namespace folder_commands_detail;

QString AddFolderFavorite(const QString& favorites, const QString& folder)
{
    if (favorites.isEmpty() || folder.isEmpty() || !QDir().mkpath(favorites))
        return {};
    const QString name = FavoriteName(folder);
    const QString link = MakeUniqueFileName(JoinPath(favorites, name + kLinkExtension));
    if (QFileInfo::exists(link))
        return {};  // no free name
    return CreateShellLink(link, folder, name);
}

QStringList FavoriteTargets(const QString& favorites)
{
    QStringList targets;
    const QStringList links
        = QDir(favorites).entryList({QStringLiteral("*") + kLinkExtension}, QDir::Files, QDir::Name);
    for (const QString& link : links) {
        TShellLinkData data;
        data.Flags = TShellLinkData::kNoUserInterface;
        // An unreadable link is passed over, so its folder counts as not yet linked.
        if (ReadShellLink(JoinPath(favorites, link), data, false, false) == kShellLinkOk)
            targets.append(data.Target.toLower());
    }
    return targets;
}

int ImportStartFoldersAsFavorites(TkxIniFile& settings, const QString& favorites)
{
    QStringList known = FavoriteTargets(favorites);
    // Collected in full before the first link is made, so a read error halfway leaves no partial
    // import.
    QStringList folders;
    try {
        settings.SetSection(QStringLiteral("Start Directories"));
        const int count = settings.ReadIntegerValue(QStringLiteral("Count"), 0);
        for (int i = 0; i < count; ++i) {
            const QString folder
                = ExcludeTrailingSlashW(settings.ReadStringValue(QString::number(i), QString()));
            if (!folder.isEmpty())
                folders.append(folder);
        }
    } catch (const std::exception&) {
        return 0;  // settings that cannot be read import nothing
    }
    int made = 0;
    for (const QString& folder : std::as_const(folders)) {
        if (known.contains(folder.toLower()))
            continue;
        if (AddFolderFavorite(favorites, folder).isEmpty())
            continue;
        // A folder listed twice, or again in another case such as "/Music" and "/music", thus gets
        // one link.
        known.append(folder.toLower());
        ++made;
    }
    return made;
}

QString MoveFolderInto(const QString& folder, const QString& target)
{
    const QString name = QFileInfo(folder).fileName();
    if (name.isEmpty() || target.isEmpty())
        return {};
    // Moving "/a/b" into "/a" gives "/a/b" again and is refused below, as the folder is already
    // there.
    const QString moved = JoinPath(target, name);
    // Never into itself or below it.
    if (moved == folder || PathStaysInFolder(folder, target))
        return {};
    return MovePathW(folder, moved) ? moved : QString();
}
