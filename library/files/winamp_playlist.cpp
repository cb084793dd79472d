/*
 * Builds an M3U playlist as text lines in memory, writes them out in one go, and reads such files
 * back into paths. The adding methods all go through AddEntry, which appends to Lines; SaveToFile
 * then turns Lines into bytes and may change FileName on the way. Loading is static and touches no
 * playlist object: the bytes are bounded, split, decoded line by line and resolved against the
 * playlist's folder. ConnectPlaylistFiles gives the model both directions as callbacks.
 */
#include "library/files/winamp_playlist.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "foundation/text/string_list.h"
#include "foundation/text/text_utils.h"
#include "library/files/store_file.h"
#include "library/model/library_links.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString kHeader = QStringLiteral("#EXTM3U");

QString cutBaseFolder(const QString& path, const QString& baseFolder)
{
    const QString folder = ExcludeTrailingSlashW(baseFolder);
    // Without the empty check, a missing base folder would match on the "/" alone and turn
    // "/a.mp3" into "a.mp3".
    if (folder.isEmpty() || !path.startsWith(folder + u'/'))
        return path;
    // The extra 1 drops the slash too: "/Music/x/a.mp3" under "/Music" becomes "x/a.mp3".
    return path.mid(folder.size() + 1);
}

}  // namespace

QString TWinampPlaylist::DecodeLine(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion runs when the result is assigned to the QString, so hasError has to be asked
    // after this line.
    const QString text = utf8.decode(line);
    return utf8.hasError() ? CodePageToWide(line, CP_WINDOWS1252) : text;
}

TWinampPlaylist::TWinampPlaylist(const QString& fileName, bool noHeader) : FileName(fileName)
{
    // The header is an ordinary entry of Lines, so a playlist made with it passes the emptiness
    // checks of the save methods even before a song is added.
    if (!noHeader)
        Lines << kHeader;
}

void TWinampPlaylist::AddEntry(const TSong* song, const QString& path, bool noExtInf,
                               const QString& baseFolder)
{
    if (path.isEmpty())
        return;
    // Artist and title go in through a single arg call; were they chained, an artist containing
    // "%3" would have the title placed inside it.
    if (!noExtInf && song) {
        // A line feed of a tag would make a line of its own, which a reader takes for a file.
        Lines << ControlsToBlanks(
            QStringLiteral("#EXTINF:%1,%2 - %3").arg(song->Duration()).arg(song->Artist(), song->Title()));
    }
    Lines << cutBaseFolder(path, baseFolder);
}

void TWinampPlaylist::AddSongs(TSongListIterator& songs, const QStringList* pathList, bool noExtInf,
                               const QString& baseFolder)
{
    songs.SkipInvalidForward();
    // Taken after the skip, since the loop recognises a wrap by meeting this same song again.
    const TSong* first = songs.CurrentSong();
    int i = 0;
    // The index moves in step with the songs, so pathList must list its paths in the iterator's
    // order. Past its end value(i) gives an empty string, and AddEntry then adds nothing for that
    // song.
    for (const TSong* song = first; song; ++i) {
        AddEntry(song, pathList ? pathList->value(i) : song->FullPath(), noExtInf, baseFolder);
        song = songs.NextSong(1)->CurrentSong();
        // A wrapping iterator comes back to where it began.
        if (song == first)
            break;
    }
}

void TWinampPlaylist::AddFromList(const TXStringList& list, const QString& baseFolder, bool noExtInf)
{
    for (int i = 0; i < list.Count(); ++i) {
        // The static_cast is unchecked, so the list's objects must really be model items; the
        // dynamic_cast then sorts out the songs, and a null object is passed over.
        const auto* song = dynamic_cast<const TSong*>(static_cast<TModelItem*>(list.GetObject(i)));
        if (song)
            AddEntry(song, list.Get(i), noExtInf, baseFolder);
    }
}

bool TWinampPlaylist::SaveIterator(TSongListIterator& songs, const QString& fileName, bool relative,
                                   bool makeUnique, bool overwrite)
{
    // Needed for relative paths alone: SaveToFile gets the plain fileName and makes the same
    // choice between the two names itself.
    const QString target = fileName.isEmpty() ? FileName : fileName;
    // The start is taken as it stands, without the SkipInvalidForward that AddSongs does; a null
    // song here means no entries.
    const TSong* first = songs.CurrentSong();
    for (const TSong* song = first; song;) {
        QString path = song->FullPath();
        if (relative && !target.isEmpty())
            path = RelativePathW(StripPathLevels(target, 1), path);
        AddEntry(song, path, false, QString());
        song = songs.NextSong(1)->CurrentSong();
        if (song == first)
            break;
    }
    // Writes all of Lines, including entries added before this call.
    return !Lines.isEmpty() && SaveToFile(fileName, overwrite, makeUnique);
}

bool TWinampPlaylist::SaveToFile(const QString& fileName, bool overwrite, bool makeUnique)
{
    if (!fileName.isEmpty())
        FileName = fileName;
    if (QFile::exists(FileName)) {
        // When both flags are set, overwrite wins and the name stays as it is.
        if (!overwrite && !makeUnique)
            return false;
        // The new name is kept in FileName, where a caller can find out which file was written.
        if (!overwrite)
            FileName = MakeUniqueFileName(FileName);
    }
    QByteArray bytes;
    for (const QString& line : Lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    SaveFileSafely(FileName, bytes, 0);
    return !Lines.isEmpty() && FileExistsW(FileName);
}

bool TWinampPlaylist::SaveSongsAsPlaylist(const QString& fileName, TSongListIterator& songs, bool overwrite)
{
    TWinampPlaylist playlist;
    return playlist.SaveIterator(songs, fileName, false, false, overwrite);
}

bool TWinampPlaylist::SavePathListAsPlaylist(const TXStringList& list, const QString& fileName,
                                             bool overwrite, const QString& baseFolder, bool makeUnique)
{
    TWinampPlaylist playlist(fileName);
    playlist.AddFromList(list, baseFolder, false);
    return playlist.SaveToFile(fileName, overwrite, makeUnique);
}

QStringList TWinampPlaylist::LoadPlaylist(const QString& fileName, bool& hasRelative, bool keepOtherLines)
{
    QStringList result;
    QFile file(fileName);
    // A file that can't be opened gives the same empty list as an empty playlist, and hasRelative
    // is left alone.
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QString folder = ExtractFileDirW(fileName);
    // Asked for the bound itself, the read would first take that much memory, for every file.
    QByteArray bytes = file.read(std::min(file.size(), kMaxPlaylistFileBytes));
    // The cut goes just after the last break: "a\r\nb" has it at index 2 and keeps 3 bytes. With
    // no break at all both searches give -1, so nothing is kept.
    if (file.size() > kMaxPlaylistFileBytes) {
        LogLine(QStringLiteral("Playlist %1 is %2 bytes long: only its first %3 bytes are read")
                    .arg(fileName)
                    .arg(file.size())
                    .arg(kMaxPlaylistFileBytes));
        // The line the bound cuts would name another file.
        bytes.truncate(std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r')) + 1);
    }
    for (const QByteArray& line : SplitStoreLines(bytes)) {
        if (line.size() > kMaxPlaylistLineBytes) {
            LogLine(
                QStringLiteral("Playlist %1: a line of %2 bytes is skipped").arg(fileName).arg(line.size()));
            continue;
        }
        const QString text = DecodeLine(line);
        // Tested after decoding, which drops a leading byte-order mark, so a marked "#EXTM3U"
        // still counts as a "#" line.
        if (text.isEmpty() || text.startsWith(u'#')) {
            if (keepOtherLines)
                result << text;
            continue;
        }
        // Absolute entries are passed on as written, without the canonicalising that joined ones
        // get.
        if (IsAbsolutePathW(text)) {
            result << text;
            continue;
        }
        hasRelative = true;
        result << CanonicalizePathW(JoinPath(folder, text));
    }
    return result;
}

void ConnectPlaylistFiles()
{
    gLibraryLinks.ReadPlaylist = [](const QString& file, bool& relative) {
        return TWinampPlaylist::LoadPlaylist(file, relative, false);
    };
    gLibraryLinks.WritePlaylist = [](const QString& file, const QStringList& paths, bool relative) {
        // The default header is included, so an empty path list still makes a file with the
        // "#EXTM3U" line. The entries carry no song and hence no "#EXTINF" lines.
        TWinampPlaylist playlist(file);
        const QString folder = StripPathLevels(file, 1);
        for (const QString& path : paths)
            playlist.AddEntry(nullptr, relative ? RelativePathW(folder, path) : path, true, QString());
        return playlist.SaveToFile(file, true, false);
    };
}
