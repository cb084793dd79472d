#pragma once

// TLyrics: the lyrics of songs and the artist-information texts the theater shows, kept in one
// file "Lyrics.mpc" in the data folder, loaded at start and saved at shutdown and by the
// theater's autosave. Used on the theater's window thread only; it takes no lock.
//
// Entries (names always lower case), one per line "name" 0x1F "value":
// - a song entry is named artist + album; its value is records sorted by the string list's
//   comparison, each "track|lower-case title|encoded lyrics" followed by 0x1F;
// - an artist entry is named artist + "[text]"; its value is "1|1|day number|encoded text" 0x1F
//   (the day number counts whole days since 1899-12-30).
// Encoded text holds no line break: CR is stored as 0x1D, LF as 0x1A. Every other byte below
// 0x20 but TAB is removed from a text before it is stored (scraped text is outside input), so it
// can never split a record or an entry.
//
// The file is UTF-8 with CR LF line ends. Saving writes a complete new file beside the old one
// and renames it over the old one after the daily backup, so a crash leaves the old or the new
// store, never half of one.

#include <QString>
#include <QStringList>

#include <memory>

class TSimplePCharMap;
class TSong;
class TTrackFileInfo;

// The stored form of a text: bytes below 0x20 but CR, LF and TAB removed, then CR as 0x1D and LF
// as 0x1A.
QString EncodeStoreText(const QString& Text);
// Back: 0x1D to CR and 0x1A to LF, a CR directly followed by an encoded CR to a blank, and
// "&#039;" to "'".
QString DecodeStoreText(const QString& Text);

// The translatable texts of the lyrics units: the artist information's link labels (1 "News",
// 2 "Blogs", 3 "Images", 5 "Videos", 6 "Reviews", 8 "read more at last.fm") and entry 7, the
// separator between two artist texts ("--- next entry ---").
extern QStringList gLyricsStrings;

// One lyrics or artist-information search, handed to the theater's lyrics worker and back.
class TLyricsSearchInfo {
public:
    // A lyrics request for the song whose tag is given (the song is not owned).
    static std::unique_ptr<TLyricsSearchInfo> CreateForTrack(TSong* Song, const TTrackFileInfo& Tag,
                                                             bool ReadEmbedded, bool SearchWeb);
    static std::unique_ptr<TLyricsSearchInfo> CreateForArtist(const QString& Artist,
                                                              const QString& ArtistImageFolder);

    bool ArtistRequest = false;
    bool ReadEmbedded = false;
    bool SearchWeb = false;
    QString TrackText;
    QString Artist;
    QString Album;
    QString Title;
    QString ArtistImageFolder;
    QString ResultText;
    TSong* Song = nullptr;
};

class TLyrics {
public:
    // A disabled store loads and saves nothing, stores nothing and finds nothing.
    explicit TLyrics(bool Enabled);
    ~TLyrics();
    TLyrics(const TLyrics&) = delete;
    TLyrics& operator=(const TLyrics&) = delete;

    // Creates gLyricsStore and, when Enabled, loads it from the data folder.
    static void OpenGlobal(bool Enabled);
    // Saves gLyricsStore when it is enabled.
    static void SaveGlobal();

    // Loads FileName, or "Lyrics.mpc" in the data folder when it is empty (that file becomes the
    // store's), and the filter list "LyricsFilter.txt"; false when the file does not exist.
    bool LoadFromFile(const QString& FileName = {});
    // Writes the store when it was modified, or to another file than its own; false when nothing
    // was written.
    bool SaveToFile(const QString& FileName = {});

    bool HasLyrics(const TTrackFileInfo& Track);
    bool IsInstrumental(const TTrackFileInfo& Track);
    bool IsRequestInstrumental(const TLyricsSearchInfo& SearchInfo);
    // The stored lyrics, decoded; unless Raw the filter is applied.
    QString GetLyrics(const TTrackFileInfo& Track, bool Raw);
    int GetLyricsLines(const TTrackFileInfo& Track, QStringList& List, bool Raw);
    // The stored artist text, decoded, and its day number (0 when none). The text is held as
    // Unicode, so Raw changes nothing here.
    QString GetArtistText(const QString& Artist, int& Date, bool Raw);
    int GetArtistTextLines(const QString& Artist, QStringList& List, bool Raw, int& Date);

    // Stores the track's lyrics; an empty Text removes them.
    void SetLyrics(const TTrackFileInfo& Track, const QString& Text);
    // Stores lyrics found for a request, a blank put after ".", ",", "!" and "?" where none follows.
    void StoreSearchResult(const TLyricsSearchInfo& SearchInfo, const QString& Text);
    // Moves the old track's lyrics to the new track (when its tags changed).
    void MoveLyrics(const TTrackFileInfo& OldTrack, const TTrackFileInfo& NewTrack);
    // Stores artist information dated today; without Replace a new text is appended to an old one
    // after the separator of gLyricsStrings.
    void AddArtistText(const QString& Artist, const QString& Text, bool Replace);
    // Removes every occurrence of each filter line; true when anything was removed.
    bool ApplyFilter(QString& Text);

    bool Enabled() const { return enabled_; }
    bool Modified() const { return modified_; }
    QString FileName() const { return fileName_; }

private:
    QString valueOf(const QString& name);
    void setValue(const QString& name, const QString& value);
    void storeLyrics(const QString& key, const QString& prefix, const QString& text);

    QStringList filter_;
    QString fileName_;
    std::unique_ptr<TSimplePCharMap> entries_;
    bool modified_ = false;
    const bool enabled_;
};

// Created by the theater's delayed start-up, freed when the program ends.
extern std::unique_ptr<TLyrics> gLyricsStore;

// Today's day number (days since 30 December 1899), the date the store gives what it stores.
int TodayDayNumber();
