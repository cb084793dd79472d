/*
 * Remembers, per album key, which song was last played and how far, and turns that into text lines
 * and back. Register finds or creates an entry in a slot's map and refreshes it through Update,
 * while Find just looks. The slots are file-level state filled on demand; FreeRegistry destroys
 * the entries, so pointers obtained from Register or Find dangle afterwards.
 */
#include "theater/views/play_info.h"

#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

// Sorted by key, as the lookups of the histories expect.
using TPlayInfoSlot = std::map<QString, std::unique_ptr<TPlayInfo>>;
// A slot stays null until EnsureRegistry creates its map, so readers test the pointer first.
std::array<std::unique_ptr<TPlayInfoSlot>, TPlayInfo::kSlotCount> gPlayInfoSlots;

bool validSlot(int slot)
{
    return slot >= 0 && slot < TPlayInfo::kSlotCount;
}

int numberOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TPlayInfo::TPlayInfo(TAlbum* album, TSong* song, int position) : Song(song)
{
    Update(album, song, position);
}

void TPlayInfo::Update(TAlbum* album, TSong* song, int position)
{
    if (song && !album)
        album = song->Album;
    if (!album)
        return;
    // The key is the played album's, so a song started from a compilation is filed under the
    // compilation, not under its own album.
    Key = album->GetKey();
    int index = -1;
    if (song && song->Album) {
        if (auto* compilation = dynamic_cast<TCompilation*>(album)) {
            index = compilation->IndexOfSong(song);
            if (index == -1)
                index = song->Album->IndexOfSong(song);
        } else {
            index = song->Album->IndexOfSong(song);
        }
    }
    Song = song;
    SongIndex = index;
    if (index != -1)
        Position = position;
}

TPlayInfo* TPlayInfo::Register(int slot, TAlbum* album, TSong* song, int position)
{
    if (song && !album)
        album = song->Album;
    if (!album || !validSlot(slot))
        return nullptr;
    EnsureRegistry(slot);
    // The subscript inserts a null entry for a new key, which the next step must fill before use.
    auto& entry = (*gPlayInfoSlots[slot])[album->GetKey()];
    if (!entry)
        entry = std::make_unique<TPlayInfo>(album, song, position);
    entry->Update(album, song, position);
    return entry.get();
}

void TPlayInfo::EnsureRegistry(int slot)
{
    if (validSlot(slot) && !gPlayInfoSlots[slot])
        gPlayInfoSlots[slot] = std::make_unique<TPlayInfoSlot>();
}

TPlayInfo* TPlayInfo::Find(int slot, const QString& key)
{
    if (!validSlot(slot) || !gPlayInfoSlots[slot])
        return nullptr;
    const auto found = gPlayInfoSlots[slot]->find(key);
    return found == gPlayInfoSlots[slot]->end() ? nullptr : found->second.get();
}

void TPlayInfo::FreeRegistry()
{
    for (auto& slot : gPlayInfoSlots)
        slot.reset();
}

// A null entry falls back to the stored Key. Index 3 and position 125 under key abc give
// abc|3|125.
QString TPlayInfo::FormatLine(TAlbum* entry) const
{
    QString key = Key;
    if (auto* compilation = dynamic_cast<TCompilation*>(entry))
        key = compilation->PlaylistFile;
    else if (entry)
        key = entry->GetKey();
    return QStringLiteral("%1|%2|%3").arg(key).arg(SongIndex).arg(Position);
}

QString TPlayInfo::ParseLine(const QString& line)
{
    // Empty parts are dropped, so a line with an empty key, such as |3|125, yields two parts and
    // is rejected below.
    const QStringList parts = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return QString();
    Key = parts[0];
    int indexPart = -1;
    if (parts.size() <= 5)
        indexPart = 1;
    else if (parts.size() == 6)
        indexPart = 2;
    if (indexPart > 0) {
        // The index is not clamped like the position, because -1 is a valid value meaning that no
        // song was found.
        SongIndex = numberOrZero(parts[indexPart]);
        Position = std::max(0, numberOrZero(parts[indexPart + 1]));
    }
    return Key;
}
