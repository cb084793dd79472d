// A tab's list and its file; the strip is painted by album_history_strip.cpp.

#include "theater/views/album_history.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "foundation/files/damaged_store.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/safe_save.h"
#include "foundation/text/log.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/play_info.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace {

// The registry calls in this file share this slot, so a position registered by Insert or AddPlayed
// is the one playInfoOf finds when saving.
constexpr int kPlayInfoSlot = 0;
const QString kSkippedLine = QStringLiteral("#1.1");

bool isNumber(QStringView text)
{
    // The conversion also fails for an empty piece and for a number too large for an int, so such
    // line ends do not count as an index or position.
    bool ok = false;
    (void)text.toInt(&ok);
    return ok;
}

// The playlist path of a line: the line without its "|index|position" end when both are
// numbers, so a path that itself holds "|" survives; other lines are read as play-position
// lines.
QString playlistPathOf(const QString& line)
{
    const qsizetype last = line.lastIndexOf(u'|');
    if (last < 0)
        return line;
    // A bar at place 0 has nothing before it. The test is needed because a start of -1 tells
    // lastIndexOf to search from the end, which would find the same bar again.
    const qsizetype middle = last > 0 ? line.lastIndexOf(u'|', last - 1) : -1;
    // For "a|b.m3u|3|1200" the last two bars enclose 3 and precede 1200. Both are numbers, so the
    // text left of them, "a|b.m3u", is the path.
    if (middle >= 0 && isNumber(QStringView(line).mid(last + 1))
        && isNumber(QStringView(line).mid(middle + 1, last - middle - 1)))
        return line.left(middle);
    TPlayInfo info(nullptr, nullptr, 0);
    return info.ParseLine(line);
}

QByteArray readBytes(const QString& fileName)
{
    QFile file(fileName);
    // Throwing keeps a file that cannot be opened apart from an empty one; LoadFromFile catches it
    // and answers false.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("unreadable");
    return file.readAll();
}

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    const QList<QByteArray> raw = bytes.split('\n');
    for (QByteArray line : raw) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Lines are decoded one by one after the split, so the encoding is decided per line and
        // not for the whole file.
        lines << TWinampPlaylist::DecodeLine(line);
    }
    // The line end of the last line leaves an empty piece behind.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

TPlayInfo* TAlbumHistory::playInfoOf(TAlbum* entry)
{
    if (TPlayInfo* info = TPlayInfo::Find(kPlayInfoSlot, entry->GetKey()))
        return info;
    return TPlayInfo::Register(kPlayInfoSlot, entry, nullptr, 0);
}

TAlbumHistory::TAlbumHistory(TTheaterViewServices& services, int kind, const QString& name,
                             const QString& caption, int albumPopupValue, int playlistPopupValue,
                             bool preloadOnScroll, const QString& folder)
    : Kind(kind), Entries(std::make_unique<TCompilation>(name, QString())), Name(name), Caption(caption),
      AlbumPopupValue(albumPopupValue), PlaylistPopupValue(playlistPopupValue),
      PreloadOnScroll(preloadOnScroll), Folder(folder), services_(services)
{
    FocusTracker = std::make_unique<TMouseFocusChange>(gElemManager ? gElemManager->Form : nullptr, 400, 200,
                                                       1200, OnFocusEnter, OnFocusLeave, TElemEvent());
    // The slot is made ready here, before any entry can be looked up or registered in it.
    TPlayInfo::EnsureRegistry(kPlayInfoSlot);
}

TAlbumHistory::~TAlbumHistory()
{
    FocusTracker.reset();
    // Counts down because freePlaylist takes the entry out of the list; going upwards would skip
    // the one that moves into its place.
    for (int i = Entries->Members->Count() - 1; i >= 0; --i)
        freePlaylist(Entries->Members->GetAlbum(i));
    Entries->Members->Clear();
    Entries->Songs->Clear();
}

void TAlbumHistory::freePlaylist(TAlbum* entry)
{
    // Only playlists are owned here. The cast yields null for a library album, which is then left
    // alone.
    if (auto* playlist = dynamic_cast<TCompilation*>(entry)) {
        // The entry leaves the list before it is deleted, so the list never holds a dangling
        // pointer.
        Entries->Members->RemoveAlbum(playlist, false);
        delete playlist;
    }
}

bool TAlbumHistory::LoadFromFile(const QString& fileName, int lastIndex, bool loadPlaylists)
{
    // The old playlists are freed before the list is emptied, while their pointers can still be
    // reached through it.
    for (int i = Entries->Members->Count() - 1; i >= 0; --i)
        freePlaylist(Entries->Members->GetAlbum(i));
    Entries->Clear();
    FileName = fileName;
    if (!FileExistsW(fileName))
        return false;
    try {
        const QByteArray bytes = readBytes(fileName);
        // Lines a damage made would bring other albums and playlists into the tab.
        if (!IsStoredLineText(bytes, {}, false)) {
            SetDamagedStoreAside(fileName, QStringLiteral("history file"));
            return false;
        }
        const QStringList lines = splitLines(bytes);
        // Up to 200 lines are looked up by album key in the whole library.
        if (gLibraryCompilation)
            gLibraryCompilation->Members->BuildKeyIndex();
        const int last = lastIndex == -1 ? static_cast<int>(lines.size()) - 1
                                         : std::min(lastIndex, static_cast<int>(lines.size()) - 1);
        // Reading backwards and inserting at the front restores the order: C, then B, then A gives
        // A, B, C. An album listed twice ends at its first line's place, because inserting a
        // listed album moves it.
        for (int i = last; i >= 0; --i) {
            const QString& line = lines[i];
            if (line == kSkippedLine)
                continue;
            if (line.toLower().contains(QStringLiteral(".m3u"))) {
                if (loadPlaylists)
                    AddPlaylistFile(line, true);
                // Playlist lines are passed over even when playlists are not wanted, so their
                // paths are never looked up as album keys.
                continue;
            }
            // This object serves only as a parser for the line; it belongs to no album or song.
            TPlayInfo info(nullptr, nullptr, 0);
            const QString key = info.ParseLine(line);
            if (key.isEmpty() || !gLibraryCompilation)
                continue;
            if (TAlbum* album = gLibraryCompilation->Members->FindByKey(key))
                Entries->InsertAlbum(album, 0);
        }
        Entries->EnsureLoaded();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

TCompilation* TAlbumHistory::AddPlaylistFile(const QString& line, bool mustExist)
{
    const QString path = line.contains(u'|') ? playlistPathOf(line) : line;
    if (path.isEmpty() || (mustExist && !FileExistsW(path)))
        return nullptr;
    TCompilation* playlist = FindPlaylistByPath(path);
    if (playlist) {
        // Reloading into the existing object keeps pointers to this playlist valid and avoids a
        // second entry for the same file.
        playlist->Clear();
        playlist->LoadPlaylist(path, true);
    } else {
        playlist = new TCompilation(path, path);
        playlist->EnsureLoaded();
    }
    Insert(playlist, nullptr, 0, false);
    return playlist;
}

bool TAlbumHistory::SaveToFile(const QString& fileName, int lastIndex, int albumLimit)
{
    const int count = GetCount();
    const int last = lastIndex == -1 ? count - 1 : std::min(lastIndex, count - 1);
    // An empty history leaves before the backup step, so the previous file and its ".bak" stay as
    // they are.
    if (last < 0)
        return false;
    QByteArray content;
    for (int i = 0; i <= last; ++i) {
        TAlbum* entry = GetEntry(i);
        auto* playlist = dynamic_cast<TCompilation*>(entry);
        // A playlist that fails to save is logged, but its line is still written and the rest of
        // the history goes on.
        if (playlist && playlist->IsPlaylist() && playlist->Modified)
            if (!playlist->SaveToPlaylist(playlist->PlaylistFile, true, nullptr))
                LogError(QStringLiteral("Saving the playlist failed: ") + playlist->PlaylistFile);
        // With a limit of 3, albums at places 0 and 1 are written and later ones are skipped.
        // Playlists count towards the places but are exempt, which is why the loop continues
        // instead of stopping.
        if (!playlist && albumLimit != -1 && i >= albumLimit - 1)
            continue;
        if (TPlayInfo* info = playInfoOf(entry))
            content += info->FormatLine(entry).toUtf8() + "\r\n";
    }
    // The previous content stays beside the file as ".bak"; the new content then replaces the
    // file in one step.
    const QString backup = fileName + QStringLiteral(".bak");
    if (FileExistsW(fileName)) {
        // The old backup has to go first, since QFile::copy does not overwrite an existing file.
        QFile::remove(backup);
        QFile::copy(fileName, backup);
    }
    if (!SaveFileSafely(fileName, content, 0)) {
        LogError(QStringLiteral("TAlbumHistory.SaveToFile exception:") + fileName);
        return false;
    }
    return true;
}

void TAlbumHistory::SavePlaylists()
{
    for (int i = 0; i < GetCount(); ++i) {
        auto* playlist = dynamic_cast<TCompilation*>(GetEntry(i));
        if (playlist && playlist->IsPlaylist()
            && !playlist->SaveToPlaylist(playlist->PlaylistFile, true, nullptr))
            LogError(QStringLiteral("Saving the playlist failed: ") + playlist->PlaylistFile);
    }
}

void TAlbumHistory::Insert(TAlbum* entry, TSong* song, int position, bool atEnd)
{
    if (!entry)
        return;
    // An index of -1 means the end of the list.
    Entries->InsertAlbum(entry, atEnd ? -1 : InsertIndex);
    TPlayInfo::Register(kPlayInfoSlot, entry, song, position);
    FirstVisible = 0;
}

void TAlbumHistory::AddPlayed(TSong* song, int position)
{
    if (!RecordPlays || !song || !song->Album)
        return;
    Entries->InsertAlbum(song->Album, InsertIndex);
    TPlayInfo::Register(kPlayInfoSlot, song->Album, song, position);
    FirstVisible = 0;
}

void TAlbumHistory::RegisterPosition(TAlbum* album, TSong* song, int position)
{
    // In an empty history the first entry is null too, hence the second test below.
    if (!album)
        album = GetEntry(0);
    if (album)
        TPlayInfo::Register(kPlayInfoSlot, album, song, position);
}

void TAlbumHistory::MoveToFront(TAlbum* album)
{
    if (album)
        Entries->InsertAlbum(album, 0);
}

void TAlbumHistory::MoveTo(TAlbum* entry, int index)
{
    const int current = IndexOf(entry);
    if (!entry || current == index)
        return;
    TAlbumList& members = *Entries->Members;
    // Removal comes first, so index is the place in the finished list: moving A to 2 in A, B, C, D
    // gives B, C, A, D. An entry not yet listed is simply added.
    if (current >= 0)
        members.DeleteAt(current);
    if (members.Count() == 0)
        members.Append(entry);
    else
        members.Insert(std::clamp(index, 0, members.Count()), entry);
}

void TAlbumHistory::RemoveAlbum(TAlbum* album, bool allOfArtist)
{
    Entries->Members->RemoveAlbum(album, allOfArtist);
}

void TAlbumHistory::RemoveEntry(TAlbum* entry)
{
    Entries->RemoveAlbum(entry);
}

void TAlbumHistory::Assign(const TAlbumList& albums, bool resetScroll)
{
    Entries->Members->Clear();
    Entries->Songs->Clear();
    Entries->Members->AddAlbums(albums, false, -1);
    // The position is held within the new list: 8 becomes 4 when five albums remain. The inner max
    // keeps the upper bound at 0 for an empty list, where count - 1 would fall below the lower
    // bound.
    FirstVisible = resetScroll ? 0 : std::clamp(FirstVisible, 0, std::max(0, GetCount() - 1));
}

int TAlbumHistory::GetCount() const
{
    return Entries->Members->Count();
}

TAlbum* TAlbumHistory::GetEntry(int index) const
{
    return Entries->Members->GetAlbum(index);
}

int TAlbumHistory::IndexOf(const TAlbum* entry) const
{
    return Entries->IndexOfAlbum(entry);
}

TCompilation* TAlbumHistory::FindPlaylistByPath(const QString& path) const
{
    return Entries->FindMemberByPath(path);
}

TCompilation* TAlbumHistory::FindPlaylistByTitle(const QString& title) const
{
    return Entries->FindMemberByTitle(title);
}
