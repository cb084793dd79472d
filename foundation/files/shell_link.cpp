/*
 * Turns a target path and a description into the text of a desktop entry, and parses such text
 * back into a TShellLinkData. Writing and reading mirror each other: CreateShellLink runs the
 * target through quoteArgument and then escapeValue, so ReadShellLink undoes them in reverse,
 * unescapeValue first and splitExec second. A change to one side needs the matching change on the
 * other, or links already on disk no longer read back.
 */
#include "foundation/files/shell_link.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/file_url.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"

#include "platform/win/win_types.h"

#include <QFile>
#include <QStringList>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

// The value escapes of a desktop entry; a leading blank would be taken as the space after "=".
QString escapeValue(const QString& text)
{
    // Escaping the line feed also keeps the value on one line; written raw, the rest of a
    // description would be read as a further key line.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString& text)
{
    // Works in a single pass, so an escaped backslash followed by "n" gives a backslash and an
    // "n", not a line feed. A backslash that ends the text has nothing to escape and is kept.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else
            out += next;  // "\\" and anything unknown: the character itself
    }
    return out;
}

// One argument of Exec in double quotes, with the characters the quotes still give a meaning
// escaped, and the percent sign doubled (a single one starts a field code).
QString quoteArgument(const QString& text)
{
    // The quotes are added even when the text has no blank. For example, /m/5%$a becomes
    // "/m/5%%\$a" here, and escapeValue then doubles the backslash.
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
        if (c == QLatin1Char('%'))
            out += c;
    }
    return out + QLatin1Char('"');
}

// Splits Exec into its arguments: quoted or blank-separated, "%%" a percent sign, other field
// codes (which the launcher would fill with files) dropped.
QStringList splitExec(const QString& exec)
{
    QStringList args;
    QString current;
    // Kept apart from `current` being non-empty, so that "" still counts as an argument, an empty
    // one. Traced: "/a b" %f x%%y gives the two arguments /a b and x%y, since %f is dropped
    // without starting an argument.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%'))
                current += exec[++i];
            else
                current += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            // A quote may also open in the middle of an argument: a"b c"d is the one argument ab
            // cd.
            quoted = true;
            inArgument = true;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == QLatin1Char('%')) {
                current += code;
                inArgument = true;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it; text after an unclosed quote is added
    // here too.
    if (inArgument)
        args << current;
    return args;
}

QString joinArguments(const QStringList& args)
{
    QStringList parts;
    // An empty argument gets quotes as well, otherwise it would vanish between two blanks.
    for (const QString& a : args)
        parts << (a.contains(QLatin1Char(' ')) || a.isEmpty() ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QString CreateShellLink(const QString& linkPath, const QString& target, const QString& description)
{
    if (target.isEmpty() || linkPath.isEmpty())
        return QString();
    const QString text = description.isEmpty() ? target : description;
    QString entry = kGroup + QLatin1Char('\n');
    // Only a folder that exists now becomes a link entry; a target that does not exist is written
    // as an application without complaint.
    if (DirectoryExistsW(target)) {
        entry += QStringLiteral("Type=Link\n");
        entry += QStringLiteral("Name=") + escapeValue(text) + QLatin1Char('\n');
        entry += QStringLiteral("URL=") + QString::fromLatin1(FileUrlOfPath(target)) + QLatin1Char('\n');
    } else {
        entry += QStringLiteral("Type=Application\n");
        entry += QStringLiteral("Name=") + escapeValue(text) + QLatin1Char('\n');
        entry += QStringLiteral("Comment=") + escapeValue(text) + QLatin1Char('\n');
        // The quoting must come first: the value escapes are the outer layer, which a reader
        // removes before it splits the arguments.
        entry += QStringLiteral("Exec=") + escapeValue(quoteArgument(target)) + QLatin1Char('\n');
    }
    entry += QStringLiteral("Path=") + escapeValue(ExtractFileDirW(target)) + QLatin1Char('\n');
    return SaveFileSafely(linkPath, entry.toUtf8(), 0) ? linkPath : QString();
}

int ReadShellLink(const QString& linkPath, TShellLinkData& data, bool withIdList, bool resolve)
{
    Q_UNUSED(withIdList);  // a desktop entry has no item list: IdList stays empty
    QFile file(linkPath);
    if (!file.open(QIODevice::ReadOnly))
        return kShellLinkNotFound;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    bool inGroup = false;
    QString type, name, comment, exec, path, icon, url;
    for (QString line : lines) {
        // Trimming also drops the carriage return of files with CRLF line ends.
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches reading on or off, so keys of other groups, such as extra
            // actions, cannot overwrite these. Within the group a repeated key takes its last
            // value.
            inGroup = line == kGroup;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inGroup || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        // Trimmed before unescaping, so that a leading blank stored as \s survives.
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QLatin1String("Comment"))
            comment = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Path"))
            path = value;
        else if (key == QLatin1String("Icon"))
            icon = value;
        else if (key == QLatin1String("URL"))
            url = value;
    }
    // The first element is the target and the rest are its arguments. Another or missing Type
    // leaves the list empty, which is reported as invalid below.
    QStringList args;
    if (type == QLatin1String("Link"))
        args << PathOfFileUrl(url.toUtf8());
    else if (type == QLatin1String("Application"))
        args = splitExec(exec);
    if (args.isEmpty() || args.first().isEmpty())
        return kShellLinkInvalid;
    if (resolve && !FileExistsW(args.first()) && !DirectoryExistsW(args.first()))
        return kShellLinkNotFound;

    // `data` is first touched here, after the last check, so a failed read leaves the caller's
    // record as it was.
    const unsigned flags = data.Flags;
    data = TShellLinkData();
    data.Flags = flags;
    data.Target = args.first();
    data.Arguments = joinArguments(args.mid(1));
    // Link entries are written without a Comment, so their description comes from Name.
    data.Description = comment.isEmpty() ? name : comment;
    data.IconLocation = icon;
    data.WorkingFolder = path;
    data.ShowCommand = win::SW_SHOWNORMAL;
    return kShellLinkOk;
}
