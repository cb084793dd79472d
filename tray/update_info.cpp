/*
 * Reads one channel's section of an INI text into a TUpdateInfo and answers from those fields
 * whether the release is newer, installable or already downloaded. LoadSection has to come first,
 * because the local file names and the installer check are worked out from the addresses, size and
 * checksum it stores.
 */
#include "tray/update_info.h"

#include "foundation/files/digests.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

// The keys of one section of an INI text, by lower-case name.
QHash<QString, QString> readSection(const QString& file, const QString& section)
{
    QHash<QString, QString> values;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    bool inside = false;
    const QString wanted = section.toLower();
    for (const QString& raw : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inside = line.endsWith(QLatin1Char(']'))
                && line.mid(1, line.size() - 2).trimmed().toLower() == wanted;
            continue;
        }
        // The first "=" splits the line, so a value may hold more of them; a line that starts with
        // "=" has no key and is skipped. A key given twice keeps its last value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inside && eq > 0 && !line.startsWith(QLatin1Char(';')))
            values.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return values;
}

// The file name an address ends in, as a name in the channel folder: the server's text never
// leads out of that folder ("..", separators and characters no file name takes are refused or
// blanked).
QString lastPathPart(const QString& url)
{
    // Query and fragment go first, since a slash in them would move the cut: "/a/setup.exe?x=1/2"
    // gives "setup.exe".
    QString path = url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = MakeValidFileName(path.mid(cut + 1), false);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

}  // namespace

// A kind other than beta, 0 included, gives the Regular folder.
QString UpdateChannelFolder(int Kind)
{
    return gUpdatesDir + (Kind == TUpdateInfo::kBeta ? QStringLiteral("/Beta") : QStringLiteral("/Regular"));
}

void TUpdateInfo::Clear()
{
    *this = TUpdateInfo();
}

bool TUpdateInfo::LoadSection(const QString& File, int kind)
{
    // Clearing first means a failed load keeps nothing of an earlier one. Notes go too and have to
    // be read again.
    Clear();
    if (kind != kRegular && kind != kBeta)
        return false;
    Kind = kind;
    if (!QFileInfo(File).isFile())
        return false;
    const QHash<QString, QString> values
        = readSection(File, kind == kRegular ? QStringLiteral("Regular") : QStringLiteral("Beta"));
    // Text that is no number reads as 0, which the return below rejects.
    Version = values.value(QStringLiteral("version")).toInt();
    URLInstaller = values.value(QStringLiteral("urlinstaller"));
    URLReleaseNotes = values.value(QStringLiteral("urlreleasenotes"));
    URLDownload = values.value(QStringLiteral("urldownload"));
    Comment = values.value(QStringLiteral("comment"));
    // Written signed or unsigned: the same 32 bits either way.
    CRCInstaller = int(quint32(values.value(QStringLiteral("crcinstaller")).toLongLong()));
    Size = values.value(QStringLiteral("size")).toLongLong();
    return Version != 0 && (!URLInstaller.isEmpty() || !URLDownload.isEmpty());
}

bool TUpdateInfo::IsNewer() const
{
    return gBuildNumber < Version;
}

// Without NewerOnly an older release passes too: build 2991 accepts 2990, but not 2991 or 0.
bool TUpdateInfo::CanInstall(bool NewerOnly) const
{
    return NewerOnly ? IsNewer() : Version != 0 && Version != gBuildNumber;
}

// Stricter than LoadSection: a section with just a download page loads, but is not valid here.
bool TUpdateInfo::IsValid() const
{
    return Version > 0 && !URLInstaller.isEmpty() && Size != 0;
}

QString TUpdateInfo::NotesFile() const
{
    const QString name = lastPathPart(URLReleaseNotes);
    return name.isEmpty() ? QString() : UpdateChannelFolder(Kind) + QLatin1Char('/') + name;
}

QString TUpdateInfo::InstallerFile() const
{
    const QString name = lastPathPart(URLInstaller);
    return name.isEmpty() ? QString() : UpdateChannelFolder(Kind) + QLatin1Char('/') + name;
}

bool TUpdateInfo::InstallerPresent() const
{
    const QString file = InstallerFile();
    return !file.isEmpty() && InstallerMatches(file);
}

bool TUpdateInfo::InstallerMatches(const QString& file) const
{
    const QFileInfo info(file);
    // The file is read for its checksum just when the size fits. The cast restores the 32 bits, so
    // -1 and 4294967295 in the description compare alike.
    return Size != 0 && info.isFile() && info.size() == Size && CRC32OfFile(file) == quint32(CRCInstaller);
}
