/*
 * Works out which installed applications can open files of given MIME types, and which MIME names
 * a file name stands for. The mimeapps.list files give default, added and removed associations,
 * and the .desktop files give each application's name, command and declared types. Both are read
 * through one ini-style parser, from folders ordered by precedence, so the first match wins
 * throughout. Nothing is cached: each call reads the files again.
 */
#include "platform/xdg/open_with.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

QStringList pathList(const char* variable, const QString& fallback)
{
    QStringList paths;
    for (const QString& path :
         qEnvironmentVariable(variable, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        paths.append(path);
    return paths;
}

// An unset and an empty variable both give the folder under home.
QString homeFolder(const char* variable, const char* underHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + QLatin1Char('/') + QLatin1String(underHome) : value;
}

// The data folders, the user's first.
QStringList dataFolders()
{
    return QStringList {homeFolder("XDG_DATA_HOME", ".local/share")}
    + pathList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

// The mimeapps.list files, the ones that win first.
QStringList mimeAppsLists()
{
    // The order matters to ReadOpenWithPrograms, which gathers removals while walking this list:
    // configuration folders come before data folders, and the user's before the system's.
    QStringList lists;
    QStringList configs {homeFolder("XDG_CONFIG_HOME", ".config")};
    configs += pathList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& folder : configs)
        lists.append(folder + QStringLiteral("/mimeapps.list"));
    for (const QString& folder : dataFolders())
        lists.append(folder + QStringLiteral("/applications/mimeapps.list"));
    return lists;
}

// The groups of an ini-like file: group name -> key -> value (the first of a repeated key).
using TGroups = QHash<QString, QHash<QString, QString>>;

// A file that cannot be opened gives no groups, just as an empty one does, so callers need no
// check for missing files. A group that appears twice is merged.
TGroups readGroups(const QString& path)
{
    TGroups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first "=" splits the line, so "Exec=env A=1 app" keeps "env A=1 app" as its
        // value. A line without "=" or with nothing before it is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!groups[group].contains(key))
            groups[group].insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// Skipping empty parts handles the usual closing semicolon: "a;b;" gives two items.
QStringList listValue(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

struct TDesktopEntry {
    QString Name;
    QString Exec;
    QStringList MimeTypes;
};

// Every application's entry by desktop id; the first data folder that has an id wins.
QHash<QString, TDesktopEntry> readDesktopEntries(QStringList& order)
{
    QHash<QString, TDesktopEntry> entries;
    for (const QString& folder : dataFolders()) {
        const QString root = folder + QStringLiteral("/applications");
        QStringList files;
        for (QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();)
            files.append(it.next());
        // Directory iteration has no fixed order. Sorting keeps the result stable and settles
        // which file wins when two in one folder share an id.
        files.sort();
        for (const QString& file : files) {
            // The id is the path below "applications" with dashes for slashes: "kde/foo.desktop"
            // becomes "kde-foo.desktop".
            const QString id = QDir(root).relativeFilePath(file).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (entries.contains(id))
                continue;
            const QHash<QString, QString> values = readGroups(file).value(QStringLiteral("Desktop Entry"));
            TDesktopEntry entry;
            const bool shown = values.value(QStringLiteral("Type")) == QLatin1String("Application")
                && values.value(QStringLiteral("Hidden")) != QLatin1String("true")
                && values.value(QStringLiteral("NoDisplay")) != QLatin1String("true");
            entry.Name = values.value(QStringLiteral("Name"));
            // A hidden entry is still stored, with an empty command. It thereby claims its id, so
            // a system-wide entry cannot reappear behind a user's hidden one, and
            // ReadOpenWithPrograms later drops it for having no command.
            entry.Exec = shown ? values.value(QStringLiteral("Exec")) : QString();
            entry.MimeTypes = listValue(values.value(QStringLiteral("MimeType")));
            entries.insert(id, entry);
            // QHash keeps no order, so the ids are also recorded as found.
            order.append(id);
        }
    }
    return entries;
}

// %f %F %u %U become "%1" (the first only); the other field codes go. Empty for a line with a
// literal "%" ("%%"): the program starter would put the file in its place.
QString commandOf(const QString& exec)
{
    // For example, "app --open %U %i" becomes "app --open %1": the file code is replaced, "%i"
    // vanishes, and simplified() removes the space left behind.
    QString command;
    bool filePlaced = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // A "%" at the very end has no code after it and is copied as it stands.
        if (exec[i] != QLatin1Char('%') || i + 1 >= exec.size()) {
            command += exec[i];
            continue;
        }
        const QChar code = exec[++i];
        if (code == QLatin1Char('%'))
            return {};
        if (QStringLiteral("fFuU").contains(code) && !filePlaced) {
            command += QLatin1String("%1");
            filePlaced = true;
        }
    }
    return command.simplified();
}

}  // namespace

// Programs come back in order of preference: defaults, then added associations, then applications
// that merely declare one of the types. Within one list and group, ids follow the order of
// MimeTypes, so the caller should pass the most fitting type first.
QList<TOpenWithProgram> ReadOpenWithPrograms(const QStringList& MimeTypes)
{
    QStringList defaults, added;
    QSet<QString> removed;
    for (const QString& list : mimeAppsLists()) {
        const TGroups groups = readGroups(list);
        const auto ids = [&](const char* group) {
            QStringList found;
            for (const QString& type : MimeTypes)
                found += listValue(groups.value(QLatin1String(group)).value(type));
            return found;
        };
        // Removed associations of a list hide what lists below it add (not its own additions).
        QStringList removedHere = ids("Removed Associations");
        for (const QString& id : ids("Default Applications")) {
            if (!removed.contains(id))
                defaults.append(id);
        }
        for (const QString& id : ids("Added Associations")) {
            if (!removed.contains(id))
                added.append(id);
        }
        // Merged only after this list's own ids were taken. If the first list both adds and
        // removes "x.desktop", it stays; if the second list adds it, the first list's removal
        // hides it.
        for (const QString& id : removedHere)
            removed.insert(id);
    }
    QStringList order;
    const QHash<QString, TDesktopEntry> entries = readDesktopEntries(order);
    QStringList candidates = defaults + added;
    for (const QString& id : order) {
        // The const reference to a member keeps the temporary entry alive until the end of the
        // loop body.
        const QStringList& declared = entries.value(id).MimeTypes;
        const bool declares
            = std::any_of(MimeTypes.begin(), MimeTypes.end(),
                          [&declared](const QString& type) { return declared.contains(type); });
        // By now the removals of all lists are known, so one in any list hides a merely declared
        // association, whatever its precedence.
        if (declares && !removed.contains(id))
            candidates.append(id);
    }
    QList<TOpenWithProgram> programs;
    QSet<QString> listed;
    for (const QString& id : candidates) {
        // An id may occur several times, as a default and as a declarer, say; its first place
        // counts. The lists can also name applications that have no entry, and those are passed
        // over.
        if (listed.contains(id) || !entries.contains(id))
            continue;
        const TDesktopEntry& entry = entries[id];
        const QString command = commandOf(entry.Exec);
        if (command.trimmed().isEmpty())
            continue;
        listed.insert(id);
        // An entry without a name shows its id instead.
        programs.append({entry.Name.isEmpty() ? id : entry.Name, command, id});
    }
    return programs;
}

QStringList MimeTypesOfFileName(const QString& FileName)
{
    QStringList names;
    // Matching uses the name alone, so the file need not exist. Aliases are included because
    // association lists and desktop entries may use either name for a type.
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName(QFileInfo(FileName).fileName())) {
        names.append(type.name());
        names += type.aliases();
    }
    // The first occurrence is kept, which preserves the order of preference.
    names.removeDuplicates();
    return names;
}
