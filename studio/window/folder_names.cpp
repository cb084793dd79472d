/*
 * Splits a folder's last path part into artist and album, or borrows the parent's name as the
 * artist.
 */
#include "studio/window/folder_names.h"

#include <QDir>

TFolderNameParts FolderNameParts(const QString& folder)
{
    QString clean = QDir::cleanPath(folder);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    // The first dash splits, with or without blanks: "A-ha - Best" gives "A" and "ha - Best".
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        return {name.left(dash).trimmed(), name.mid(dash + 1).trimmed()};
    // The parent is the artist; the root "/" (or nothing) names none.
    const QString parent = slash > 0 ? clean.left(slash) : QString();
    const QString parentName = parent.mid(parent.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    return {parentName, name};
}
