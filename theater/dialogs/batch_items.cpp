/*
 * Gathers the songs of the whole library, or of the albums an iterator walks, into self-contained
 * records, then writes picture and lyrics into one file per record. Each record holds its own tag
 * copy, options and lyrics and shares a copy of its album, so processing doesn't go back to the
 * library's objects. Collecting comes first; ProcessBatchFile then sets the two statuses of a
 * record, which BatchStatusText turns into text.
 */
#include "theater/dialogs/batch_items.h"

#include "covers/store/picture_files.h"
#include "foundation/files/wide_paths.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "online/lyrics/lyrics_store.h"
#include "tags/facade/mp3_tag.h"

#include <QHash>
#include <QSet>

#include <exception>

namespace {

// Makes the records of the songs of the albums one by one, sharing one copy of each album.
class SongCollector {
public:
    // Options are held by reference here and copied into each record, so they need to outlive the
    // collector but not the records.
    SongCollector(const TBatchOptions& options, TLyrics* lyricsStore)
        : options_(options), lyricsStore_(lyricsStore)
    {}

    void AddAlbum(TAlbum* album)
    {
        if (!album || !album->Songs)
            return;
        for (int i = 0; i < album->Songs->Count(); ++i)
            addSong(album->Songs->GetSong(i), album);
    }

    // Moves the records out, so call it once, at the end.
    std::vector<std::unique_ptr<TImageLyricsBatchInfo>> Take() { return std::move(items_); }

private:
    void addSong(const TSong* song, TAlbum* listed)
    {
        if (!song || !song->Tag)
            return;
        // The path identifies a song: one listed both in its album and in a compilation gets a
        // single record, from whichever comes first. Songs without a path are left out.
        const QString path = song->Tag->FullPath();
        if (path.isEmpty() || paths_.contains(path))
            return;
        paths_.insert(path);
        // A compilation lists songs of other albums: the pictures are those of the song's own.
        TAlbum* album = song->Album ? song->Album : listed;
        auto item = std::make_unique<TImageLyricsBatchInfo>();
        item->Tag.reset(song->Tag->CopyTo(nullptr));
        // Taken before the record is added, so it equals the record's position: 0 for the first.
        item->Index = int(items_.size());
        item->Album = albumCopy(album);
        item->Options = options_;
        if (options_.UpdateLyrics && lyricsStore_)
            item->Lyrics = lyricsStore_->GetLyrics(*song->Tag, false);
        items_.push_back(std::move(item));
    }

    std::shared_ptr<TAlbum> albumCopy(TAlbum* album)
    {
        // The lookup adds an empty entry for an album not seen before, which is then filled. An
        // album of 12 songs is copied once and shared by 12 records.
        std::shared_ptr<TAlbum>& copy = copies_[album];
        if (!copy)
            copy.reset(album->Copy(false));
        return copy;
    }

    const TBatchOptions& options_;
    TLyrics* lyricsStore_;
    QSet<QString> paths_;
    QHash<TAlbum*, std::shared_ptr<TAlbum>> copies_;
    std::vector<std::unique_ptr<TImageLyricsBatchInfo>> items_;
};

}  // namespace

TImageLyricsBatchInfo::TImageLyricsBatchInfo() = default;
TImageLyricsBatchInfo::~TImageLyricsBatchInfo() = default;

std::vector<std::unique_ptr<TImageLyricsBatchInfo>>
CollectBatchSongs(TAlbumListIterator* iterator, const TBatchOptions& options, TLyrics* lyricsStore)
{
    SongCollector collector(options, lyricsStore);
    if (!iterator) {
        const TAlbumList* library = gLibraryCompilation ? gLibraryCompilation->Members.get() : nullptr;
        for (int i = 0; library && i < library->Count(); ++i)
            collector.AddAlbum(library->GetAlbum(i));
        return collector.Take();
    }
    if (!iterator->List)
        return collector.Take();
    // A copy walks, so that the album browser keeps its place. A wrapping iterator comes back
    // to its first album; one that does not wrap runs out of albums; the step count ends any
    // other walk, which would otherwise go on for ever.
    const auto walker = iterator->CloneAlbumIterator();
    walker->FirstAlbum();
    TAlbum* const first = walker->CurrentAlbum();
    TAlbum* album = first;
    // At most as many steps as the list has albums, so an iterator that circles without meeting
    // its first album still ends.
    for (int steps = 0; album && steps < walker->List->Count(); ++steps) {
        collector.AddAlbum(album);
        walker->NextAlbum(1);
        album = walker->CurrentAlbum();
        if (album == first)
            break;
    }
    return collector.Take();
}

bool CanWritePictureAndLyrics(const QString& path)
{
    // Lower-cased first, so ".MP3" passes as well.
    const QString extension = ExtractExtWithDot(path).toLower();
    return extension == QLatin1String(".mp3") || extension == QLatin1String(".wma");
}

TBatchWriter DefaultBatchWriter()
{
    return [](const QString& file, const QString& picture, bool convertToJpeg, bool createID3v2,
              const QString& lyrics) {
        return TMP3Tag::WritePictureAndLyrics(file, picture, convertToJpeg, createID3v2, lyrics);
    };
}

void ProcessBatchFile(TImageLyricsBatchInfo& item, const TBatchWriter& write)
{
    const TBatchOptions& options = item.Options;
    // Worked out before the try block, because the handler needs it too.
    const bool withLyrics = !item.Lyrics.isEmpty();
    try {
        // With nothing asked for, both statuses keep the values they had.
        if (!options.UpdateImages && !withLyrics)
            return;
        QString picture;
        // An empty list of pictures gives an empty name through value(0), which below means "no
        // image".
        if (options.UpdateImages && item.Album)
            picture = PictureFileNameList(item.Album.get(), 2, -1, TPictureFileSettings()).value(0);
        bool saved = false;
        if (!picture.isEmpty() || withLyrics)
            saved = write(item.Tag->FullPath(), picture, options.ConvertToJpeg, options.CreateID3v2,
                          item.Lyrics);
        // Picture and lyrics go out in one write and so share its result. With a picture, no
        // lyrics and a failed write, the image is Failed and the lyrics are NoLyrics.
        const TBatchStatus result = saved ? TBatchStatus::Saved : TBatchStatus::Failed;
        item.LyricsStatus = withLyrics ? result : TBatchStatus::NoLyrics;
        item.ImageStatus = picture.isEmpty() ? TBatchStatus::NoImage : result;
    } catch (const std::exception&) {
        // The exception may have come before a picture was found, so the image counts as failed
        // whenever images were asked for.
        item.ImageStatus = options.UpdateImages ? TBatchStatus::Failed : TBatchStatus::NoImage;
        item.LyricsStatus = withLyrics ? TBatchStatus::Failed : TBatchStatus::NoLyrics;
    }
}

// The numbers are positions in the list that BuiltInBatchStrings lays out, and a translated list
// must keep that order. A list that is too short gives an empty text.
QString BatchStatusText(TBatchStatus status, const QStringList& texts)
{
    switch (status) {
    case TBatchStatus::None:
        return QString();
    case TBatchStatus::NotPossible:
        return texts.value(2);
    case TBatchStatus::Saved:
        return texts.value(4);
    case TBatchStatus::Failed:
        return texts.value(5);
    case TBatchStatus::NoLyrics:
        return texts.value(6);
    case TBatchStatus::NoImage:
        return texts.value(7);
    }
    return QString();
}

// Positions 0, 1 and 3 hold the button captions and the progress text, which BatchStatusText
// doesn't use.
QStringList BuiltInBatchStrings()
{
    return {QStringLiteral("Cancel"),       QStringLiteral("Start"),
            QStringLiteral("not possible"), QStringLiteral("%d of %d files processed"),
            QStringLiteral("saved"),        QStringLiteral("failed"),
            QStringLiteral("no lyrics"),    QStringLiteral("no image")};
}
