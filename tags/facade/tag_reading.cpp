/*
 * Decides whether an audio file is worth reading and builds one finished record from it. The three
 * readers form a chain: the path version looks up size and times, the find-data version unpacks
 * them, and ReadTagFromFile does the work. Ignored files are turned away before the process-wide
 * lock is taken, so they never wait for another read. Under the lock the record is loaded, filled
 * from the file name if asked, judged for validity and tidied.
 */
#include "tags/facade/tag_reading.h"

#include "foundation/files/file_extensions.h"
#include "foundation/files/find_search.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/log.h"
#include "foundation/text/text_utils.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_text.h"

#include <memory>
#include <mutex>

namespace {

// gTagReadLock: serialises all tag reading of the process; taken before the load lock.
std::mutex gTagReadLock;

constexpr int64_t kMinimumSize = 30000;
constexpr int kNeverFilteredNameLength = 12;

}  // namespace

bool IsIgnoredTagFile(const QString& path, int64_t size)
{
    if (size < kMinimumSize || IsSystemFolderPath(path))
        return true;
    const QString name = ExtractFileNameW(path);
    // The size and folder tests come first, so a 12-character name escapes only the filter list.
    if (name.size() == kNeverFilteredNameLength)
        return false;
    const QStringList& filters = gFileFilterList;
    if (filters.isEmpty())
        return false;
    // Only the file name is lowered here, so the filter lines must already be lower case to match.
    const QString lower = name.toLower();
    for (const QString& line : filters)
        if (!line.isEmpty() && lower.contains(line))
            return true;
    return false;
}

TMP3Tag* ReadTagFromFile(const QString& path, bool useFileName, uint64_t creationTime, int64_t size,
                         uint64_t lastWriteTime)
{
    if (IsIgnoredTagFile(path, size)) {
        LogLine(QStringLiteral("TagRead ignored: ") + path);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gTagReadLock);
    try {
        auto tag = std::make_unique<TMP3Tag>();
        tag->LoadFromFile(path);
        if (useFileName)
            tag->FillFromFileName(tag->TrackNumber == 0, IsBlankText(tag->Title()), false,
                                  IsBlankText(tag->Artist()));
        // A file without a valid tag is still kept when its bitrate and duration are both known;
        // NoTag then tells it apart from a tagged one.
        if (!tag->Valid) {
            tag->NoTag = true;
            tag->Valid = tag->Bitrate != 0 && tag->Duration != 0;
        }
        if (tag->Valid) {
            QString title = tag->Title();
            RemoveLeadingTrackNumber(title, false);
            tag->SetTitle(title);
        }
        if (IsBlankText(tag->Album()))
            tag->SetAlbum(QString());
        if (IsBlankText(tag->Artist()))
            tag->SetArtist(QString());
        if (!tag->Valid)
            return nullptr;

        tag->CreationTime = creationTime;
        tag->LastWriteTime = lastWriteTime;
        tag->FileSize = static_cast<uint32_t>(size);
        // Compilations often carry "Artist - Title" in the title of every track under a
        // "Various Artists" artist: the first part is taken as the artist, as in file names.
        if (tag->Artist().toLower().contains(QLatin1String("various")) && tag->Title().contains(u'-')) {
            QString first;
            QString second;
            SplitInTwoW(tag->Title(), u"-", first, second);
            // Both parts need at least six characters, so a short piece beside a hyphen does not
            // replace the artist.
            if (first.size() > 5 && second.size() > 5) {
                tag->SetArtist(first.trimmed());
                tag->SetTitle(second.trimmed());
            }
        }
        // Ownership passes to the caller only here; an earlier return or an exception lets the
        // unique_ptr free the record.
        return tag.release();
    } catch (...) {
        return nullptr;
    }
}

TMP3Tag* ReadTagFromFindData(const QString& path, bool useFileName, const TWin32FindDataW& findData)
{
    return ReadTagFromFile(path, useFileName, findData.ftCreationTime, findData.nFileSizeLow,
                           findData.ftLastWriteTime);
}

TMP3Tag* ReadTagFromPath(const QString& path, bool useFileName)
{
    // The empty find record carries size 0, which is under the minimum, so the call ends in null
    // without opening anything.
    if (IsHttpPath(path))
        return ReadTagFromFindData(path, useFileName, TWin32FindDataW());
    TWin32FindDataW findData;
    if (!TWinExtW::GetFileFindData(path, findData))
        return new TMP3Tag();
    return ReadTagFromFindData(path, useFileName, findData);
}
