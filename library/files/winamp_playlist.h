#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSong;
class TSongListIterator;
class TXStringList;

// An M3U playlist with the extended header: "#EXTM3U", then for each song the line
// "#EXTINF:<seconds>,<artist> - <title>" (unless switched off) and its path. Lines are written
// as UTF-8 without a byte-order mark, each ended by CR LF, through a temporary file that
// replaces the old one only once complete; readers accept CR, LF or CR LF.
//
// Window thread only; takes no locks.
class TWinampPlaylist {
public:
    explicit TWinampPlaylist(const QString& fileName = QString(), bool noHeader = false);

    // The song's lines: nothing for an empty path. A base folder is cut from the front of the
    // path only when the path begins with that folder and "/" ("/Music2/a.mp3" under "/Music"
    // stays whole).
    void AddEntry(const TSong* song, const QString& path, bool noExtInf, const QString& baseFolder);
    // AddEntry for each song the iterator accepts from its position on (SkipInvalidForward
    // first): with the i-th line of pathList when one is given, else the song's full path.
    void AddSongs(TSongListIterator& songs, const QStringList* pathList, bool noExtInf,
                  const QString& baseFolder);
    // AddEntry for each line whose object is a song (the objects are the model's items).
    void AddFromList(const TXStringList& list, const QString& baseFolder, bool noExtInf);
    // The songs from the iterator's position until it has no current song, made relative to the
    // target's folder when asked; then SaveToFile. False when no line was made.
    bool SaveIterator(TSongListIterator& songs, const QString& fileName, bool relative, bool makeUnique,
                      bool overwrite);
    // A non-empty name becomes FileName. An existing file: deleted with overwrite, else with
    // makeUnique a new name "<base>(n).<ext>", else false and nothing written. True when lines
    // were written and the file exists.
    bool SaveToFile(const QString& fileName, bool overwrite, bool makeUnique);

    static bool SaveSongsAsPlaylist(const QString& fileName, TSongListIterator& songs, bool overwrite);
    static bool SavePathListAsPlaylist(const TXStringList& list, const QString& fileName, bool overwrite,
                                       const QString& baseFolder, bool makeUnique);
    // The entries of the playlist as absolute paths: a relative entry resolves against the
    // playlist's folder (hasRelative is then set, never cleared). Empty lines and "#" lines are
    // kept only with keepOtherLines. A line that is not valid UTF-8 is read as Windows-1252
    // (the code page of playlists written by Windows players). A line longer than
    // kMaxPlaylistLineBytes is skipped, and of a file only its first kMaxPlaylistFileBytes are
    // read, each with a log line: no real playlist comes near them, and a file past them would
    // take the reader seconds and hundreds of megabytes.
    static QStringList LoadPlaylist(const QString& fileName, bool& hasRelative, bool keepOtherLines);
    static constexpr qsizetype kMaxPlaylistLineBytes = 32 * 1024;
    static constexpr qint64 kMaxPlaylistFileBytes = 64 * 1024 * 1024;
    // One line of a text file the program writes as UTF-8: read as UTF-8, or as Windows-1252
    // when it is not valid UTF-8.
    static QString DecodeLine(const QByteArray& line);

    QStringList Lines;
    QString FileName;
};

// Lets the model's compilations read and write their playlist files through this unit (the
// model's playlist hooks); called once at start-up.
void ConnectPlaylistFiles();
