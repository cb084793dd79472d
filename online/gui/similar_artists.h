#pragma once

// TSimilarArtists: how similar an album's artist is to one chosen artist, for the theater's
// similar-artists filter and sort. It holds the chosen artist's similar list from the scrobbling
// service (cached per artist in "similar.txt" under gLastFmDir for 30 days) and a score per
// album: the score in the low 16 bits, the artist's rank among the similar artists of the
// collection in the high 16 bits.
//
// Window thread only. A fetch that is not quiet runs inside the wait form and may raise message
// boxes; they are always shown on the window thread, whichever thread the fetch runs on.

#include "library/model/online_services.h"
#include "online/services/similar_list.h"

#include <QString>

#include <functional>
#include <unordered_map>

namespace vcl {
class TForm;
}

class TSimilarArtists final : public TLastFM {
public:
    TSimilarArtists() = default;
    TSimilarArtists(const TSimilarArtists&) = delete;
    TSimilarArtists& operator=(const TSimilarArtists&) = delete;

    // The artist's cache folder: a folder of gLastFmDir named by a key of the name (hexadecimal
    // digits), never by the name itself, so no name can point outside gLastFmDir.
    static QString GetArtistFolder(const QString& Artist);
    static QString GetSimilarFile(const QString& Artist);
    // gServiceApiHost + "/1.0/artist/" + the name percent-encoded (UTF-8, blanks "%20"), with an
    // ampersand encoded twice ("%2526"), as the service expects it; a slash, and the dots of a
    // name made only of dots, are encoded too, so the name stays one segment of the path.
    static QString GetSimilarUrl(const QString& Artist);

    // Downloads the artist's list and caches it; false for a name of fewer than two characters
    // and for a reply that is no list (an error page or a reply without one "score,name" line
    // is never cached). Unless Quiet, a failure is told in a message box.
    bool FetchSimilarArtists(const QString& Artist, bool Quiet);
    // Makes Artist the chosen artist: true at once when it is the current one; otherwise from
    // its fresh cache file or, failing that, fetched (inside the wait form over Owner unless
    // Quiet); then the album scores are rebuilt.
    bool LoadSimilarArtists(const QString& Artist, vcl::TForm* Owner, bool Quiet);
    // Every album of the library to 0, then each similar artist found in the collection, in
    // list order, gives its albums its score and its rank (1, 2, ...).
    void RebuildAlbumScores(const QString& Artist);
    // The album's stored value; an album the rebuild did not see gets the score of the first
    // similar artist that matches its artist, with rank 1, or 0, and keeps that answer.
    quint32 GetAlbumSimilarity(const TAlbum* album) override;

    // Back to no chosen artist: no list and no album answers, as at the start. The program moves
    // from artist to artist by loading; a process that runs independent parts one after another
    // on the one service (a test program) starts each part with it.
    void Clear();

    QString CurrentArtist() const { return currentArtist_; }
    const QList<TSimilarEntry>& SimilarList() const { return similar_; }

    // The current local date-time as days since 1899-12-30 (with the time as a fraction); a
    // seam for tests.
    std::function<double()> Now;

private:
    double now() const;
    bool fetchInWaitForm(vcl::TForm* owner);
    bool keepCacheFile(const QString& file) const;

    QString currentArtist_;
    QString pendingArtist_;
    QList<TSimilarEntry> similar_;
    std::unordered_map<const TAlbum*, quint32> albumScores_;
};

// The process's similar-artists service; gLastFMSimilar points at it while the program runs.
extern TSimilarArtists gSimilarArtists;
