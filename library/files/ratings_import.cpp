/*
 * Applies a ratings text to the library in memory. ImportRatingsXml reads the whole file and runs
 * the scanner, which calls the sink with artists, albums and songs in file order. The sink keeps
 * the albums matched by the latest album element, and the songs that follow are looked up in
 * those. Songs that find no place are collected, and ApplyNotFound tries them once the scan is
 * over.
 */
#include "library/files/ratings_import.h"

#include "foundation/files/file_operations.h"
#include "foundation/text/log.h"
#include "foundation/text/text_utils.h"
#include "library/files/ratings.h"
#include "library/files/ratings_text_scanner.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

#include <QFile>

#include <vector>

namespace {

constexpr qint64 kShortestFile = 20;

struct NotFound {
    QString title;
    int track;
    int rating;
};

// Applies the elements the scanner reads to the library's albums and songs.
class LibraryRatings : public TRatingsTextSink {
public:
    explicit LibraryRatings(TAlbumList& library) : library_(library) {}

    void Artist(const QString& name) override
    {
        template_.ArtistKey = ArtistNameKey(name, true);
        matched_.Clear();
    }

    void Album(const QString& title, bool hasRating, int rating) override
    {
        // Cleared before the title test, so the songs of an untitled album element match nothing
        // and go to notFound_ instead of rating the previous album's songs.
        matched_.Clear();
        if (title.isEmpty())
            return;
        template_.TitleKey = AlbumTitleKey(title);
        TAlbumList candidates;
        library_.CollectMatches(template_, true, candidates);
        for (int i = 0; i < candidates.Count(); ++i) {
            TAlbum* album = candidates.GetAlbum(i);
            // A single candidate is taken even if its title differs. With several, only equal
            // titles count, so the result may be several albums or none.
            if (candidates.Count() == 1 || CompareTextAscii(album->Title, title) == 0)
                matched_.Append(album);
        }
        for (int i = 0; i < matched_.Count(); ++i) {
            TAlbum* album = matched_.GetAlbum(i);
            // An element without a rating leaves the album's present rating alone but still marks
            // it as loaded.
            if (hasRating)
                album->Rating = rating;
            album->RatingLoaded = true;
        }
    }

    void Song(const QString& title, int rating, int track) override
    {
        // The similarity pass runs only when the first pass rated no song in any matched album.
        if (applyToMatched(false, title, rating, track) || applyToMatched(true, title, rating, 0))
            return;
        notFound_.push_back({title, track, rating});
    }

    // The songs not placed yet, tried on the albums that hold several albums or have no title.
    void ApplyNotFound()
    {
        for (int i = 0; i < library_.Count(); ++i) {
            TAlbum* album = library_.GetAlbum(i);
            if (!album->MultiAlbum && !album->UnknownTitle)
                continue;
            // Entries stay in the list after a hit, so one entry can rate songs in several albums,
            // and when two entries find the same song the later one wins.
            for (const NotFound& entry : notFound_) {
                if (TSong* song = album->Songs->FindTitle(false, false, entry.track, entry.title))
                    song->Rating = entry.rating;
            }
        }
    }

private:
    bool applyToMatched(bool fuzzy, const QString& title, int rating, int track)
    {
        bool found = false;
        // Goes on after a hit, because each matched album may hold its own copy of the song.
        for (int i = 0; i < matched_.Count(); ++i) {
            if (TSong* song = matched_.GetAlbum(i)->Songs->FindTitle(fuzzy, true, track, title)) {
                song->Rating = rating;
                found = true;
            }
        }
        return found;
    }

    TAlbumList& library_;
    TAlbum template_;
    TAlbumList matched_;
    std::vector<NotFound> notFound_;
};

// Sets the organizer's album-closeness switch for its lifetime, so titles match by similarity.
class ClosenessOn {
public:
    ClosenessOn() : previous_(gMultiAlbumSettings->AlbumClosenessEnabled)
    {
        gMultiAlbumSettings->AlbumClosenessEnabled = true;
    }
    // Puts back the value found at construction, not false, so a switch that was already on stays
    // on; this also covers early returns and exceptions.
    ~ClosenessOn() { gMultiAlbumSettings->AlbumClosenessEnabled = previous_; }
    ClosenessOn(const ClosenessOn&) = delete;
    ClosenessOn& operator=(const ClosenessOn&) = delete;

private:
    bool previous_;
};

}  // namespace

bool ImportRatingsXml(TRatings& ratings, const QString& fileName)
{
    const ClosenessOn closeness;
    if (!FileExistsW(fileName) || !gLibraryCompilation)
        return false;
    // Set before the file is opened, so the name is kept even when opening fails or the text is
    // too short.
    ratings.FileName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    if (text.size() < kShortestFile)
        return false;
    TAlbumList& library = *gLibraryCompilation->Members;
    // Done before the scan, whose album elements call CollectMatches on this same library.
    library.BuildTitleIndex();
    LibraryRatings sink(library);
    bool read = false;
    try {
        read = ScanRatingsText(text, sink);
        sink.ApplyNotFound();
    } catch (...) {
        // Ratings applied before the exception stay on the albums and songs. If the scan itself
        // raised, read is still false.
        LogError(QStringLiteral("Exception while importing ratings: ") + fileName);
    }
    return read;
}
