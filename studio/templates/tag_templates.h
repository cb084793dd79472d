#pragma once

#include <QString>

#include <memory>
#include <vector>

// Tag templates: per artist the preferred spelling of the name and a genre, per album of that
// artist the preferred spelling of the title and its year, kept in "Templates.mpc" of the data
// folder. Look-ups are fuzzy: a slightly different spelling finds the stored entry.
//
// The fuzzy orders below are not strict weak orderings (similarity is not transitive), so the
// entries live in sorted vectors searched and extended by one binary search, which gives the
// same answers every time; they are never handed to std::sort or an ordered container.
// Main thread.

// The fuzzy artist order: < 0, 0 or > 0. Names whose lengths differ by more than the factor
// 1.34 compare exactly; otherwise names at least 0.75 similar are equal, and the rest compare by
// their artist matching keys.
int CompareArtistKeys(const QString& a, const QString& b);
// The fuzzy album order: titles similar at 0.66 (normalized, lengths within the factor 1.34)
// are equal; the rest compare ignoring case.
int CompareAlbumKeys(const QString& a, const QString& b);

struct TTagTemplateAlbum {
    QString Title;  // the stored spelling
    QString Second;  // kept as read and written back
    QString Year;
};

class TTagTemplateArtist {
public:
    QString Name;  // the stored spelling
    QString Genre;

    TTagTemplateAlbum* FindAlbum(const QString& title) const;
    // The album found by the fuzzy order (its title replaced when asked), or a new one.
    TTagTemplateAlbum& AddAlbum(const QString& title, bool replaceSpelling);
    const std::vector<std::unique_ptr<TTagTemplateAlbum>>& Albums() const { return albums_; }

private:
    std::vector<std::unique_ptr<TTagTemplateAlbum>> albums_;  // in fuzzy album order
};

class TTagTemplates {
public:
    TTagTemplates() = default;
    TTagTemplates(const TTagTemplates&) = delete;
    TTagTemplates& operator=(const TTagTemplates&) = delete;

    // "Templates.mpc" in the data folder; empty while the process has no data folder.
    static QString DefaultFileName();

    // Reads the file (empty name: the default one) into the store; false when it does not exist
    // or cannot be read. A line that cannot be parsed loses only its artist.
    bool LoadTemplates(const QString& fileName = QString());
    // Writes the store (UTF-8, a CR LF after each line) when it is marked modified, through a
    // copy that replaces the file whole; false when nothing was written (also when there is no
    // file name: none given, none loaded, and no data folder).
    bool SaveTemplates(const QString& fileName = QString());

    TTagTemplateArtist* FindArtist(const QString& artist) const;
    TTagTemplateAlbum* FindAlbum(const TTagTemplateArtist& artist, const QString& album) const;
    TTagTemplateArtist& AddArtist(const QString& artist, bool replaceSpelling);
    TTagTemplateAlbum& AddAlbum(const QString& artist, const QString& album, bool replaceAlbumSpelling,
                                bool replaceArtistSpelling);

    QString StoredArtistName(const QString& artist) const;
    QString StoredAlbumTitle(const QString& artist, const QString& album) const;
    QString StoredGenre(const QString& artist) const;
    QString StoredYear(const QString& artist, const QString& album) const;
    // Ignored when a text is empty; entries are added as needed.
    void SetGenre(const QString& artist, const QString& genre);
    void SetYear(const QString& artist, const QString& album, const QString& year);

    const std::vector<std::unique_ptr<TTagTemplateArtist>>& Artists() const { return artists_; }
    // A new store counts as modified; the set operations leave the mark as it is.
    bool Modified = true;

private:
    // Takes a parsed artist in: into the entry it matches (adding the albums that entry lacks),
    // else at its place.
    void Insert(std::unique_ptr<TTagTemplateArtist> artist);

    QString fileName_;
    std::vector<std::unique_ptr<TTagTemplateArtist>> artists_;  // in fuzzy artist order
};

// What the template fields beside the edit fields show for an artist and album: the stored
// spelling of the artist, the stored spelling of the album (under the stored artist), the stored
// artist's genre and the stored album's year; empty where nothing is stored.
struct TTemplateFields {
    QString Artist;
    QString Album;
    QString Genre;
    QString Year;
};
TTemplateFields TemplateFieldsFor(const TTagTemplates& templates, const QString& artist,
                                  const QString& album);
