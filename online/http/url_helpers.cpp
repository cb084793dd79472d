/*
 * Small text helpers for web addresses, service replies and shortcut files; none keeps state
 * between calls. Encoding works on bytes, the address functions only look for separators and
 * neither validate nor decode, and the shortcut pair writes and reads the same section and key.
 * ReadUrlShortcut splits its file with ReplyLines, so a change to the line handling affects both.
 */
#include "online/http/url_helpers.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"

#include <QFile>

namespace {

bool keepsItself(unsigned char byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
        || byte == '*' || byte == '+' || byte == '-' || byte == '.' || byte == '/' || byte == '@'
        || byte == '_';
}

}  // namespace

QString UrlEncode(const QString& Text, const QString& BlankText, bool Utf8)
{
    // The byte form decides the result: "é" gives "%C3%A9" from UTF-8 but "%E9" from Windows-1252,
    // so the flag has to match what the service expects.
    const QByteArray bytes = Utf8 ? Text.toUtf8() : WideToCodePage(Text, CP_WINDOWS1252);
    QString encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20)
            continue;
        if (byte == 0x20)
            encoded += BlankText;
        else if (keepsItself(byte))
            encoded += QLatin1Char(c);
        else
            encoded += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

QString ExtractUrlBaseName(const QString& Path)
{
    qsizetype start = 0;
    for (qsizetype i = Path.size() - 1; i >= 0; --i) {
        if (Path[i] == QLatin1Char('/') || Path[i] == QLatin1Char('\\')) {
            if (Path[i] == QLatin1Char('/') && i > 0 && Path[i - 1] == QLatin1Char('/'))
                return {};
            start = i + 1;
            break;
        }
    }
    const QString segment = Path.mid(start);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts: "b.c.mp3" gives "b.c".
    return dot < 0 ? segment : segment.left(dot);
}

QString ExtractUrlHost(const QString& URL, bool WithScheme)
{
    const qsizetype slashes = URL.indexOf(QLatin1String("//"));
    const qsizetype from = slashes + 2;
    if (slashes < 0 || from >= URL.size())
        return {};
    qsizetype end = from;
    while (end < URL.size() && URL[end] != QLatin1Char('/') && URL[end] != QLatin1Char('\\'))
        ++end;
    if (WithScheme)
        return URL.left(std::min(end + 1, URL.size()));
    return URL.mid(from, end - from);
}

bool CreateUrlShortcut(const QString& FileName, const QString& URL)
{
    const QString path = ChangeFileExtW(MakeUniqueFileName(FileName), QStringLiteral(".url"));
    QString url = URL;
    url.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QByteArray content
        = "[DEFAULT]\r\nBASEURL=" + url.toUtf8() + "\r\n[InternetShortcut]\r\nURL=" + url.toUtf8() + "\r\n";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    file.close();
    return QFile::exists(path);
}

QString ReadUrlShortcut(const QString& FileName)
{
    // A shortcut is a few lines; anything much larger is no shortcut.
    constexpr qint64 kLargestShortcut = 64 * 1024;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestShortcut)
        return {};
    bool inSection = false;
    for (const QString& line : ReplyLines(file.readAll())) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inSection = trimmed.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (inSection && equals > 0
            && trimmed.left(equals).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
            return trimmed.mid(equals + 1).trimmed();
    }
    return {};
}

QStringList ReplyLines(const QByteArray& Reply)
{
    QStringList lines = QString::fromUtf8(Reply).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // Only empty lines at the end go, including the one that splitting leaves after a final line
    // feed; "a", "", "b", "" becomes "a", "", "b". An empty reply gives an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
