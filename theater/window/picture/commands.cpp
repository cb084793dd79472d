/*
 * Maps a rename menu tag to a cover-file template and renames a picture by it, telling the bitmap
 * manager only once the file has really moved.
 */
#include "theater/window/picture/commands.h"

#include "covers/manager/album_bitmaps_link.h"
#include "covers/search/cover_search.h"
#include "foundation/process/cover_templates.h"
#include "tags/facade/mp3_tag.h"

#include <QDir>
#include <QFileInfo>

int RenameTemplateIndex(int menuTag)
{
    switch (menuTag) {
    case RenameTags::kBack:
    case RenameTags::kCD:
    case RenameTags::kInlet:
        return menuTag;
    // Tags 1 to 3 equal their template index; this one is 5 but uses template 4.
    case RenameTags::kFrontInside:
        return 4;
    default:
        return -1;
    }
}

QString RenamePictureByTemplate(const QString& file, const QString& artist, const QString& album,
                                int templateIndex, TAlbumBitmapsLink& link)
{
    if (templateIndex < 0 || templateIndex >= gCoverFileTemplates.Count())
        return QString();
    const QFileInfo info(file);
    if (!info.isFile())
        return QString();
    QString name;
    BuildCoverFileName(artist, album, gCoverFileTemplates.Get(templateIndex), info.suffix(), name);
    // A slash or ".." would lead the target out of the picture's folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral(".."))
        return QString();
    const QString target = QDir(info.absolutePath()).filePath(name);
    if (target == info.absoluteFilePath())
        return QString();
    // Both paths are announced before the rename, because the rename itself raises the disk events
    // to be ignored.
    link.IgnoreDiskPath(info.absoluteFilePath());
    link.IgnoreDiskPath(target);
    if (!RenamePictureFile(info.absoluteFilePath(), target))
        return QString();
    link.FileDeleted(info.absoluteFilePath(), true);
    link.FileAdded(target, true);
    return target;
}
