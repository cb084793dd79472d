// Sorting the song files of one folder into album subfolders by their tags.
#include "foundation/system/system_services.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "tags/facade/mp3_tag.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace {

// Album titles (and artists) that differ only by a typo or a suffix still make one group.
constexpr int kKeyLength = 40;
constexpr double kSimilarKeys = 0.8;
constexpr double kSameArtist = 0.8;
constexpr int kSameArtistKeyLength = 30;

struct SongGroup {
    QString key;
    std::vector<TSong*> songs;
};

// The first group whose key is similar to key; -1 when none.
int IndexOfSimilarText(const std::vector<SongGroup>& groups, const QString& key)
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (SameTextFuzzy(groups[i].key, key, kKeyLength, kSimilarKeys))
            return int(i);
    }
    return -1;
}

bool isUnknownTitle(const QString& title)
{
    return title.trimmed().isEmpty() || title.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0;
}

std::vector<SongGroup> groupByAlbum(const TSongList& songs)
{
    std::vector<SongGroup> groups;
    for (int i = 0; i < songs.Count(); ++i) {
        TSong* song = songs.GetSong(i);
        if (!song || !song->Tag)
            continue;
        const QString key = isUnknownTitle(song->Tag->Album()) ? song->Tag->Artist() : song->Tag->Album();
        const int found = IndexOfSimilarText(groups, key);
        if (found >= 0)
            groups[std::size_t(found)].songs.push_back(song);
        else
            groups.push_back({key, {song}});
    }
    return groups;
}

bool ofVariousArtists(const SongGroup& group)
{
    const QString& first = group.songs.front()->Tag->Artist();
    for (const TSong* song : group.songs) {
        if (!IsSameArtist(first, song->Tag->Artist(), false, kSameArtist, true, false, false,
                          kSameArtistKeyLength))
            return true;
    }
    return false;
}

// The subfolder of a group, as a pattern of the tag facade's move. Each name is one folder
// level even when it holds a slash.
QString groupFolderPattern(const SongGroup& group)
{
    const TMP3Tag& first = *group.songs.front()->Tag;
    const QString artist = ofVariousArtists(group) ? QStringLiteral("Various Artists") : first.Artist();
    return CleanFileNameW(artist, 0, true) + u'/' + CleanFileNameW(first.Album(), 0, true);
}

}  // namespace

void TFileManager::SortFolderByArtist(const QString& folder, bool rescan)
{
    {
        const std::unique_ptr<TAlbum> album(TAlbum::CreateForFolder(folder));
        for (const SongGroup& group : groupByAlbum(*album->Songs)) {
            if (group.songs.size() < 2)
                continue;
            const QString pattern = groupFolderPattern(group);
            for (TSong* song : group.songs) {
                if (song->Tag->FileName().isEmpty())
                    continue;
                QString moved;
                song->Tag->MoveToPatternFolder(song->Tag->FullPath(), pattern, false, 0, 0, moved);
            }
        }
    }
    if (!rescan)
        return;
    ScanFolder(folder, false);
    while (scanThreadBusy()) {
        QCoreApplication::processEvents();
        SleepMs(30);
    }
}
