#include "tags/toolkit/foundation_bridge.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

// Stand-ins for foundation helpers owned by other units; each is replaced by a one-line call to
// the foundation's helper once that unit is merged.
namespace tagbridge {

namespace {

// Windows-1252 bytes 0x80..0x9F; the other bytes equal their Unicode code points. Undefined
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as the system's
// multi-byte conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

QString StripEnds(const QString& text, QStringView chars)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && chars.contains(text[b]))
        ++b;
    while (e > b && chars.contains(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

}  // namespace

QString Windows1252ToWide(const char* data, qsizetype length)
{
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray WideToWindows1252(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = char(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == c)
                    b = char(0x80 + k);
        }
        out[i] = b;
    }
    return out;
}

int TextToIntDef(const QString& text, int def, bool zeroIsDefault)
{
    if (text.isEmpty())
        return def;
    if (zeroIsDefault && (text == u"0" || text == u"00"))
        return def;
    // Leading blanks are allowed, anything after the digits is not.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return def;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return def;
        if (value < (int64_t(1) << 55))
            value = value * 10 + (c.unicode() - u'0');
    }
    return static_cast<int>(static_cast<uint32_t>(negative ? -value : value));
}

bool SplitInTwoW(const QString& text, QChar separator, QString& first, QString& second)
{
    const QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    first = pieces.isEmpty() ? text : pieces[0];
    second = pieces.size() > 1 ? pieces[1] : QString();
    return pieces.size() >= 2;
}

QString ExtractFileNameW(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return path.mid(i + 1);
    return path;
}

QString ExtractFileExtW(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'.')
            return path.mid(i);
        if (IsSeparator(path[i]))
            break;
    }
    return {};
}

QString ParentFolderName(const QString& path, int levels)
{
    QString p = path;
    for (int l = 0; l < levels; ++l) {
        while (p.size() > 1 && IsSeparator(p.back()))
            p.chop(1);
        qsizetype i = p.size() - 1;
        while (i >= 0 && !IsSeparator(p[i]))
            --i;
        p = i < 0 ? QString() : p.left(i);
    }
    return ExtractFileNameW(p);
}

int PathDepth(const QString& path)
{
    if (path.isEmpty())
        return 0;
    if (path.size() < 3)
        return 1;
    const auto parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    return std::max<int>(static_cast<int>(parts.size()), 1);
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    const bool folderEnds = IsSeparator(folder.back());
    const bool nameStarts = IsSeparator(name.front());
    if (folderEnds != nameStarts)
        return folder + name;
    if (folderEnds)
        return folder + name.mid(1);
    return folder + u'/' + name;
}

bool IsSystemFolderPath(const QString& path)
{
    QString lower = path.left(40);
    for (QChar& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    lower.replace(u'/', u'\\');
    for (const char16_t* marker : {u"\\recycler", u"\\system volume information"}) {
        const qsizetype at = lower.indexOf(QStringView(marker));
        if (at >= 0 && at < 3)
            return true;
    }
    return false;
}

QString RebasePath(const QString& path, const QString& oldRoot, const QString& newRoot)
{
    QString root = oldRoot;
    while (root.size() > 1 && IsSeparator(root.back()))
        root.chop(1);
    if (root.isEmpty() || path.size() <= root.size() || !path.startsWith(root) ||
        !IsSeparator(path[root.size()]))
        return path;
    return JoinPath(newRoot, path.mid(root.size() + 1));
}

bool GetFileFindData(const QString& path, int64_t& size, uint64_t& creationTime, uint64_t& lastWriteTime)
{
    const QByteArray native = QFile::encodeName(path);
    struct statx st {};
    if (native.isEmpty() ||
        statx(AT_FDCWD, native.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        !S_ISREG(st.stx_mode))
        return false;
    // FILETIME counts 100 ns from 1601-01-01, 11,644,473,600 s before the Unix epoch.
    auto fileTime = [](const struct statx_timestamp& t) {
        return (uint64_t(t.tv_sec + 11644473600LL) * 10000000ULL) + t.tv_nsec / 100;
    };
    size = static_cast<int64_t>(st.stx_size);
    lastWriteTime = fileTime(st.stx_mtime);
    creationTime = (st.stx_mask & STATX_BTIME) ? fileTime(st.stx_btime) : lastWriteTime;
    return true;
}

bool MoveFileNoReplace(const QString& source, const QString& target, QString& finalPath)
{
    const QFileInfo info(target);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QByteArray from = QFile::encodeName(source);
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString candidate = attempt == 1
            ? target
            : info.path() + u'/' + base + QStringLiteral(" (%1)").arg(attempt) + suffix;
        const QByteArray to = QFile::encodeName(candidate);
        if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            finalPath = candidate;
            return true;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS)
            return false;
        // Another file system (or no atomic no-replace rename): copy, which never overwrites,
        // then remove the source.
        if (QFile::exists(candidate))
            continue;
        if (!QFile::copy(source, candidate))
            return false;
        if (!QFile::remove(source)) {
            QFile::remove(candidate);
            return false;
        }
        finalPath = candidate;
        return true;
    }
    return false;
}

QString CleanFileNameW(const QString& text, int maxLength, bool atWordBreak)
{
    static constexpr QStringView kStrip = u" ,._-";
    QString s = text;
    s.remove(QRegularExpression(QStringLiteral("[:|?\"*/\\\\]")));
    s = StripEnds(s, kStrip);
    if (maxLength <= 0 || s.size() <= maxLength)
        return s;
    qsizetype cut = maxLength;
    if (atWordBreak) {
        for (qsizetype p = maxLength; p >= 3; --p) {
            const QChar c = s[p - 1];
            if (c == u' ' || c == u',' || c == u'.' || c == u'-') {
                cut = p - 1;
                break;
            }
        }
    }
    return StripEnds(s.left(cut), kStrip);
}

QString CleanPathW(const QString& path, int lastComponents, int maxLength, bool atWordBreak)
{
    QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")),
                                   Qt::SkipEmptyParts);
    for (qsizetype i = std::max<qsizetype>(0, parts.size() - lastComponents); i < parts.size(); ++i)
        parts[i] = CleanFileNameW(parts[i], maxLength, atWordBreak);
    return parts.join(u'/');
}

QString MakeValidFileName(const QString& name, bool allowPath)
{
    QString s = name;
    for (QChar& c : s) {
        if (c == u'"' || c == u'*' || c == u':' || c == u'<' || c == u'>' || c == u'?' ||
            c == u'|' || (!allowPath && (c == u'\\' || c == u'/')))
            c = u' ';
    }
    if (s.size() > 1)
        s = s.trimmed();
    s.replace(QStringLiteral(".\\"), QStringLiteral("\\"));
    s.replace(QStringLiteral("./"), QStringLiteral("/"));
    if (allowPath && s.endsWith(u'.'))
        s.chop(1);
    return s;
}

const QStringList& AudioExtensions()
{
    static const QStringList kExtensions = {
        QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wma"), QStringLiteral("flac"),
        QStringLiteral("aac"), QStringLiteral("m4a"), QStringLiteral("wav")};
    return kExtensions;
}

QStringList& FileFilterList()
{
    static QStringList list;
    return list;
}

}  // namespace tagbridge
