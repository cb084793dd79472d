/*
 * Derives what is shown or computed for an album from its fields and songs: artist, title, rating
 * and age texts, averages, and the places of its pictures. GetArtistOrFolder and GetTitleOrFolder
 * are the base and fall back on folder names when the artist or title is unknown; the display
 * texts put "unknown" where even that is empty. Folders in the image store start at gImagesDir and
 * are built from artist and title keys, so a change to how a key is made leads to other folders.
 */
#include "library/model/album_texts.h"

#include "foundation/files/digests.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

// Indexed by rating + 2, so -2 is "Unrated" and 3 is "Best".
std::array<QString, 6> gARatingsText = {
    QStringLiteral("Unrated"), QStringLiteral("Bad"),   QStringLiteral("Fair"),
    QStringLiteral("Good"),    QStringLiteral("Great"), QStringLiteral("Best"),
};
std::array<QString, 6> gARStarsText = {
    QStringLiteral("unrated"), QStringLiteral("1 Star"),  QStringLiteral("2 Stars"),
    QStringLiteral("3 Stars"), QStringLiteral("4 Stars"), QStringLiteral("5 Stars"),
};
// The first six entries pair with the limits in AgeText; the seventh is a suffix put after a
// number, hence its leading blank, and the last is for ages of 18250 days or more.
std::array<QString, 8> gADateDiffText = {
    QStringLiteral("This week"),  QStringLiteral("1-4 weeks"),   QStringLiteral("1-3 months"),
    QStringLiteral("3-6 months"), QStringLiteral("6-12 months"), QStringLiteral("1-2 years"),
    QStringLiteral(" years"),     QStringLiteral("never"),
};

namespace {
// File times count steps of 100 ns: 86400 seconds times 10 million.
constexpr double kFileTimeTicksPerDay = 864000000000.0;

QString lastComponent(const QString& path)
{
    return ExtractFileNameW(ExcludeTrailingSlashW(path));
}
}  // namespace

QString RatingText(int rating)
{
    return gARatingsText[static_cast<std::size_t>(std::clamp(rating, -2, 3) + 2)];
}

QString AgeText(int days)
{
    static constexpr int kLimits[] = {7, 30, 90, 180, 365, 730};
    for (std::size_t i = 0; i < std::size(kLimits); ++i) {
        if (days <= kLimits[i])
            return gADateDiffText[i];
    }
    if (days >= 18250)
        return gADateDiffText[7];
    // Whole years of 365 days, so 800 days give "2 years".
    return QString::number(days / 365) + gADateDiffText[6];
}

QString TAlbum::GetArtistText() const
{
    if (VariousArtists)
        return QStringLiteral("Various Artists");
    if (UnknownArtist) {
        const QString artist = GetArtistOrFolder();
        return artist.isEmpty() ? QStringLiteral("unknown") : artist;
    }
    return Artist;
}

QString TAlbum::GetTitleText() const
{
    if (IsPlaylist())
        return ExtractBaseNameW(Title);
    if (UnknownTitle || MultiAlbum) {
        const QString title = GetTitleOrFolder();
        return title.isEmpty() ? QStringLiteral("unknown") : title;
    }
    return Title;
}

QString TAlbum::GetArtistOrFolder() const
{
    if (VariousArtists)
        return QStringLiteral("Various Artists");
    // In a MultiAlbum the folder itself names the artist, otherwise the one above it:
    // "Music/Foxes/Winter" gives "Foxes". The :: is needed because TAlbum has a GetParentFolder of
    // its own.
    if (UnknownArtist)
        return lastComponent(MultiAlbum ? Folder : ::GetParentFolder(Folder, 1, false));
    return Artist;
}

QString TAlbum::GetTitleOrFolder() const
{
    if (IsPlaylist())
        return ExtractFileNameW(Title);
    if (!MultiAlbum && !UnknownTitle)
        return Title;
    // A folder named "Artist - Title" shows the title alone.
    QString name = lastComponent(Folder);
    // For "Foxes - Winter" and the artist "Foxes", cutting the artist leaves " - Winter", which
    // ends as "Winter". The name must be more than four characters longer than the artist, so a
    // folder named just like the artist stays whole instead of becoming empty, as when
    // GetArtistOrFolder took its text from this same folder.
    const QString artist = GetArtistOrFolder().toLower();
    const qsizetype at = artist.isEmpty() ? -1 : name.toLower().indexOf(artist);
    if (at >= 0 && name.size() > artist.size() + 4) {
        name.remove(at, artist.size());
        name.remove(QLatin1Char('-'));
    }
    return TrimBlanks(name);
}

QString TAlbum::GetRatingText() const
{
    return RatingText(Rating);
}

QString TAlbum::GetParentFolder() const
{
    return ExtractFolderW(Folder);
}

QString TAlbum::FormatPlaytime(TFilter* filter)
{
    return FormatDuration(GetPlaytime(filter), true, true, false);
}

QString TAlbum::GetAgeText(uint64_t now) const
{
    const uint64_t added = GetDateAdded();
    // The difference is unsigned, so a date in the future would wrap round to a huge age.
    if (added >= now)
        return QString();
    // Rounded to the nearest day: 7.4 days count as 7 and read "This week", 7.5 count as 8 and
    // read "1-4 weeks".
    return AgeText(static_cast<int>(std::trunc(double(now - added) / kFileTimeTicksPerDay + 0.5)));
}

QString TAlbum::GetDateAddedText() const
{
    const QDateTime added = DateTimeFromFileTime(GetDateAdded());
    if (!added.isValid())
        return QString();
    return QLocale().toString(added.toLocalTime().date(), QLocale::ShortFormat);
}

double TAlbum::GetAverageRating() const
{
    // The album's own rating, moved to a scale of 1 to 5, is the value for unrated songs, and 3
    // when the album is unrated as well: a Rating of 3 gives 5, a Rating of -2 gives 3.
    const double unratedValue = Rating > -2 ? Rating + 2 : 3;
    return std::trunc(Songs->AverageRating(unratedValue) * 100 + 0.5) / 100;
}

QString TAlbum::GetAverageRatingText() const
{
    return QString::asprintf("%.2f", GetAverageRating());
}

double TAlbum::GetMatchScore(const QString& text) const
{
    return Songs ? Songs->BestMatchScore(text) : 0;
}

double TAlbum::BestSongTitleScore(const QString& term) const
{
    double best = 0;
    for (int i = 0; Songs && i < Songs->Count(); ++i)
        best = std::max(best, MatchScore(term, Songs->GetSong(i)->Title()));
    return best;
}

int64_t TAlbum::GetTotalSize() const
{
    int64_t total = 0;
    for (int i = 0; i < Songs->Count(); ++i) {
        if (const TMP3Tag* tag = Songs->GetSong(i)->Tag.get())
            total += tag->FileSize;
    }
    return total;
}

int TAlbum::GetAverageBitrate() const
{
    // An empty album would otherwise divide 0 by 0, and a NaN has no defined conversion to int.
    if (Songs->Count() == 0)
        return 0;
    double total = 0;
    for (int i = 0; i < Songs->Count(); ++i) {
        if (const TMP3Tag* tag = Songs->GetSong(i)->Tag.get())
            total += tag->Bitrate;
    }
    return static_cast<int>(std::trunc(total / Songs->Count() + 0.5));
}

bool TAlbum::IsNewerThan(double dateTime) const
{
    // The argument counts days from 30 December 1899 with the time of day as the fraction, so 1.5
    // is noon on the 31st, taken as UTC.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const auto msecs = static_cast<qint64>(std::llround(dateTime * 86400000.0));
    return GetDateAdded() > FileTimeFromDateTime(epoch.addMSecs(msecs));
}

QString TAlbum::GetArtistKey() const
{
    if (VariousArtists || UnknownArtist || !ArtistGroup)
        return TArtist::MakeKey(Artist);
    // The group's artist is used so that albums of one group share a key even when their own
    // artist texts differ.
    return TArtist::MakeKey(ArtistGroup->Artist);
}

QString TAlbum::GetImageStoreFolder() const
{
    QString albumPart = MakeValidFileName(AlbumTitleKey(Title), false);
    // A title of which no usable name is left still gets a folder, named by the checksum of its
    // text; an empty title gets "unknown".
    if (albumPart.isEmpty() && !Title.isEmpty())
        albumPart = QString::number(CRC32OfString(Title.toUtf8()));
    if (albumPart.isEmpty())
        albumPart = QStringLiteral("unknown");
    return JoinPath(JoinPath(gImagesDir, MakeValidFileName(GetArtistKey(), false)), albumPart);
}

QString TAlbum::GetPictureFolder() const
{
    return IsSplit ? GetImageStoreFolder() : Folder;
}

QString TAlbum::GetCoverFileName(const QString& pattern, const QString& extension) const
{
    const QString folder = GetImageStoreFolder();
    if (folder.isEmpty())
        return QString();
    QString name;
    BuildCoverFileName(Artist, Title, pattern, extension, name);
    return JoinPath(folder, name);
}

QString TArtist::MakeKey(const QString& name)
{
    return MakeArtistKey(name, true, 30);
}

QString TArtist::GetImageFolder(TModelItem* item)
{
    if (!item)
        return QString();
    TAlbum* album = nullptr;
    TSong* song = nullptr;
    SplitAlbumOrSong(item, album, song);
    // An album of various or unknown artists cannot tell whose picture is meant, so the song's own
    // artist decides.
    if (song && (!album || album->VariousArtists || album->UnknownArtist))
        return GetSongArtistFolder(song);
    return album ? GetAlbumArtistFolder(album) : QString();
}

QString TArtist::GetAlbumArtistFolder(const TAlbum* album)
{
    const QString key = MakeKey(album->ArtistGroup ? album->ArtistGroup->Artist : album->Artist);
    return JoinPath(gImagesDir, key.isEmpty() ? QStringLiteral("unknown") : key);
}

QString TArtist::GetSongArtistFolder(const TSong* song)
{
    const QString key = MakeKey(song->Artist());
    return JoinPath(gImagesDir, key.isEmpty() ? QStringLiteral("unknown") : key);
}

QString TArtist::GetImageFile(TModelItem* item, const QString& extension)
{
    if (!item)
        return QString();
    const auto* album = dynamic_cast<const TAlbum*>(OwnerAlbumOf(item));
    const QString artist = album && !album->Artist.isEmpty() ? album->Artist : QStringLiteral("unknown");
    const QString name = MakeValidFileName(artist, false) + QLatin1Char('.') + extension;
    return MakeUniqueFileName(JoinPath(GetImageFolder(item), name));
}

// Appends to list without emptying it: first the item's own image folder, then folders above the
// albums of the same artist group that are named like the artist. A folder already listed is
// neither repeated nor counted.
int TArtist::CollectImageFolders(TModelItem* item, QStringList& list)
{
    if (!item)
        return 0;
    int added = 0;
    const auto addFolder = [&](const QString& folder) {
        if (!folder.isEmpty() && !list.contains(folder)) {
            list.append(folder);
            ++added;
        }
    };
    addFolder(GetImageFolder(item));
    const auto* album = dynamic_cast<const TAlbum*>(OwnerAlbumOf(item));
    if (!album || !album->ArtistGroup || album->UnknownArtist || album->VariousArtists)
        return added;
    const QString artist = album->ArtistGroup->Artist.toLower();
    const TAlbumList& members = *album->ArtistGroup->Members;
    for (int i = 0; i < members.Count(); ++i) {
        const TAlbum* member = members.GetAlbum(i);
        if (!member || member->IsSplit || member->UnknownTitle || member->UnknownArtist)
            continue;
        // The nearest matching level wins: for "Music/Foxes/1976/Winter" the first level, "1976",
        // fails and the second, "Foxes", is added.
        for (int levels = 1; levels <= 2; ++levels) {
            const QString above = GetParentFolder(member->Folder, levels, false);
            if (IsSameArtist(lastComponent(above).toLower(), artist, true, 0.6, true, false, true, 30)) {
                addFolder(above);
                break;
            }
        }
    }
    return added;
}
