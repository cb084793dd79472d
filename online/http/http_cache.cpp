/*
 * Keeps web replies as files, each beginning with a header line that Put writes and Get checks
 * before it hands back the rest. GetFileName links the two by deriving the same name from the same
 * URL; as the name is just a checksum, the header repeats the URL to tell collisions apart. Both
 * hold the object's lock and catch exceptions inside it, so Unlock is reached and a failure looks
 * like a miss or an unwritten reply.
 */
#include "online/http/http_cache.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <exception>

std::unique_ptr<TkxHTTPCache> gHttpCache;

namespace {

constexpr char kFieldMark = '\x1E';
const QByteArray kVersion = "1.0";
// The length of "MM/dd/yyyy hh:mm:ss", which formatTime writes and parseTime cuts up by position;
// all three must change together.
constexpr int kTimeLength = 19;
constexpr double kMsPerDay = 86400000.0;

// The lines of a text as the string list loads them: CR, LF and CR LF end a line, a zero byte
// ends the text.
QList<QByteArray> splitLines(QByteArray bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        // CR LF counts as one line end: "a", CR LF, LF, "b" gives "a", an empty line and "b". A
        // line end at the very end of the text adds no empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

QByteArray formatTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")).toLatin1();
}

// The fields by position: month, day, year, hour, minute, second.
QDateTime parseTime(const QByteArray& text)
{
    // A month or day that is no number becomes 0 and makes the date invalid, which Get tests for.
    const auto field = [&](int from, int length) { return text.mid(from, length).toInt(); };
    const QDate date(field(6, 4), field(0, 2), field(3, 2));
    const QTime time(field(11, 2), field(14, 2), field(17, 2));
    return QDateTime(date, time);
}

}  // namespace

TkxHTTPCache::TkxHTTPCache(const QString& Folder)
    : folder_(Folder), now_([] { return QDateTime::currentDateTime(); })
{
    ForceDirectoriesW(folder_);
}

void TkxHTTPCache::SetClock(std::function<QDateTime()> now)
{
    // Get and Put call now_ under this lock, so the clock cannot be replaced while one of them is
    // using it.
    Lock();
    now_ = std::move(now);
    Unlock();
}

QString TkxHTTPCache::GetFileName(const QString& URL) const
{
    if (folder_.isEmpty() || URL.isEmpty())
        return {};
    const quint32 crc = CRC32OfString(URL.toUtf8());
    // Zero counts as having no name; Get then reports a miss and Put writes nothing.
    if (crc == 0)
        return {};
    return JoinPath(folder_, QString::number(crc) + QStringLiteral(".hpc"));
}

QByteArray TkxHTTPCache::Get(const QString& URL, int MaxAgeDays)
{
    Lock();
    QByteArray result;
    try {
        const QString fileName = GetFileName(URL);
        QFile file(fileName);
        if (!fileName.isEmpty() && file.exists() && file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = splitLines(file.readAll());
            file.close();
            QList<QByteArray> parts;
            if (lines.size() >= 2 && lines[0].size() > 9) {
                // The header ends with a field mark, so the split yields an empty last piece;
                // dropping empty pieces leaves version, time and URL. A file with fewer than three
                // pieces is neither answered nor deleted.
                for (const QByteArray& part : lines[0].split(kFieldMark)) {
                    if (!part.isEmpty())
                        parts.append(part);
                }
            }
            if (parts.size() > 2) {
                bool fresh = false;
                if (parts[0] == kVersion && parts[2] == URL.toUtf8() && parts[1].size() == kTimeLength) {
                    const QDateTime stored = parseTime(parts[1]);
                    if (!stored.isValid())
                        throw std::runtime_error("invalid store time");
                    // The distance in either direction counts, so a file stamped 10 days ahead,
                    // after the clock was set back, is as stale as one 10 days old. With a limit
                    // of 7, an age of 6.9 is fresh and exactly 7 is not.
                    const double ageDays = std::abs(static_cast<double>(stored.msecsTo(now_()))) / kMsPerDay;
                    fresh = ageDays < (MaxAgeDays > 0 ? MaxAgeDays : maxAge_);
                }
                if (fresh) {
                    // Starts after the header line. A reply stored as "a", LF, "b" comes back as
                    // "a", CR LF, "b", CR LF.
                    for (qsizetype i = 1; i < lines.size(); ++i)
                        result += lines[i] + "\r\n";
                } else {
                    DeleteFileSafe(fileName, true);
                }
            }
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTPCache.Get:") + URL);
        result.clear();
    }
    Unlock();
    return result;
}

bool TkxHTTPCache::Put(const QString& URL, const QByteArray& Text)
{
    // Empty text is refused because an empty result from Get means a miss.
    if (URL.isEmpty() || Text.isEmpty())
        return false;
    Lock();
    bool written = false;
    try {
        const QString fileName = GetFileName(URL);
        // The old entry has to go first; if DeleteFileSafe reports failure, nothing new is
        // written.
        if (!fileName.isEmpty() && DeleteFileSafe(fileName, true)) {
            const QByteArray header
                = kVersion + kFieldMark + formatTime(now_()) + kFieldMark + URL.toUtf8() + kFieldMark;
            // Written under another name and renamed, so a crash never leaves half a reply.
            QSaveFile file(fileName);
            written = file.open(QIODevice::WriteOnly) && file.write(header + "\r\n" + Text + "\r\n") >= 0
                && file.commit();
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTPCache.Put:") + URL);
        written = false;
    }
    Unlock();
    return written;
}
