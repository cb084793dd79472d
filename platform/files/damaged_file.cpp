/*
 * Finds a dated name that is free for the file and for each companion, then renames the file first
 * and its companions after it.
 */
#include "platform/files/damaged_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

bool nameTaken(const QString& aside, const QStringList& companionSuffixes)
{
    if (QFileInfo::exists(aside))
        return true;
    for (const QString& suffix : companionSuffixes)
        if (QFileInfo::exists(aside + suffix))
            return true;
    return false;
}

}  // namespace

QString MoveDamagedFileAside(const QString& path, const QStringList& companionSuffixes)
{
    const QString stem = path + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    QString aside = stem;
    // Each try is built from stem again, so the names end in "-2", then "-3", never "-2-3".
    for (int n = 2; nameTaken(aside, companionSuffixes); ++n)
        aside = stem + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, aside))
        return {};
    // Reached only once the file itself has moved, so a failed rename leaves the companions under
    // their old names.
    for (const QString& suffix : companionSuffixes)
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    return aside;
}
