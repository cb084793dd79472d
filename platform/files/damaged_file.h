#pragma once

#include <QString>
#include <QStringList>

// A store file found damaged is kept for the user, out of the way of the fresh one made in its
// place: renamed to its name followed by ".damaged-" and the date (yyyy-MM-dd; "-2" and on for a
// second one that day). The files that belong with it, its name followed by one of
// `companionSuffixes` (a database's write-ahead log), go along under the same new name followed
// by their suffix. Returns the new name of the file, empty when it could not be renamed. Any
// thread; two callers must not move the same file at once.
QString MoveDamagedFileAside(const QString& path, const QStringList& companionSuffixes = {});
