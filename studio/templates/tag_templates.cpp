/*
 * Keeps artists and their albums in vectors that FindSorted searches by a fuzzy comparison and
 * that grow only at the index the same search returned. Loading parses each line into a temporary
 * artist and merges it through Insert, so a name the search matches joins the existing entry;
 * saving walks the vectors and writes the same layout back. The stored-value getters return an
 * empty string when nothing matches, and the setters create missing entries on the way.
 * LoadTemplates also fixes the path that a later SaveTemplates without a name uses.
 */
#include "studio/templates/tag_templates.h"

#include "foundation/files/safe_save.h"
#include "foundation/process/environment.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "library/model/name_matching.h"

#include <QFile>

#include <algorithm>

namespace tag_templates_detail {

constexpr double kLengthRatio = 1.34;
constexpr int kKeyLength = 30;
constexpr double kArtistCloseness = 0.75;
constexpr double kAlbumCloseness = 0.66;
// A line holds name, 0x1D, genre, and then for each album 0x1E, title, 0x1D, second, 0x1C, year.
// 0x1D serves at both levels, which works because the artist's name is cut off at the first one
// before the rest is split at 0x1E.
constexpr QChar kNameEnd = QChar(0x1D);
constexpr QChar kAlbumStart = QChar(0x1E);
constexpr QChar kSecondEnd = QChar(0x1C);

// With a shorter length of 3 the limit is 4.02, so 3 and 4 are close but 3 and 5 are not. Two
// empty texts are close; an empty and a non-empty one never are.
bool LengthsClose(const QString& a, const QString& b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    const qsizetype longer = std::max(a.size(), b.size());
    return static_cast<double>(longer) <= kLengthRatio * static_cast<double>(shorter);
}

// QString::compare promises only the sign of its result, so the comparisons reduce it to -1, 0 or
// 1.
int Sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The search of a sorted list: found, and the index of the first equal entry the search met, or
// where the name belongs.
template <typename T, typename Compare>
bool FindSorted(const std::vector<std::unique_ptr<T>>& items, const QString& key, Compare compare,
                QString T::*field, size_t& index)
{
    // The indexes are signed because high becomes -1 for an empty list, and also when the key
    // belongs before the first entry.
    qsizetype low = 0;
    qsizetype high = static_cast<qsizetype>(items.size()) - 1;
    bool found = false;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        const int c = compare((*items[static_cast<size_t>(mid)]).*field, key);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // With high already at mid - 1, this ends the loop on the first hit and leaves its
                // index in low: a hit at 2 gives low 2 and high 1.
                low = mid;
            }
        }
    }
    index = static_cast<size_t>(low);
    return found;
}

// One album record: title 0x1D second 0x1C year; false when a separator is missing.
bool ParseAlbum(const QString& record, TTagTemplateAlbum& album)
{
    const qsizetype nameEnd = record.indexOf(kNameEnd);
    if (nameEnd < 0)
        return false;
    const qsizetype secondEnd = record.indexOf(kSecondEnd, nameEnd + 1);
    if (secondEnd < 0)
        return false;
    album.Title = record.left(nameEnd);
    // For a one-letter title and second, the separators stand at 1 and 3, so this takes 3 - 1 - 1
    // = 1 character from index 2.
    album.Second = record.mid(nameEnd + 1, secondEnd - nameEnd - 1);
    album.Year = record.mid(secondEnd + 1);
    return true;
}

}  // namespace tag_templates_detail

using namespace tag_templates_detail;

namespace tag_templates_detail {

const auto ArtistOrder = [](const QString& a, const QString& b) { return CompareArtistKeys(a, b); };
const auto AlbumOrder = [](const QString& a, const QString& b) { return CompareAlbumKeys(a, b); };

}  // namespace tag_templates_detail

// Empty names equal each other and sort before all others, so an empty name never reaches the
// similarity test. Names of clearly different length skip that test too, and being unequal they
// never give 0. For the rest only the first 30 characters count.
int CompareArtistKeys(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    if (!LengthsClose(a, b))
        return Sign(a.compare(b, Qt::CaseSensitive));
    if (ArtistSimilarity(a.left(kKeyLength), b.left(kKeyLength), false, false, false, kKeyLength)
        >= kArtistCloseness)
        return 0;
    return Sign(
        MakeArtistKey(a, false, kKeyLength).compare(MakeArtistKey(b, false, kKeyLength), Qt::CaseSensitive));
}

int CompareAlbumKeys(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    if (LengthsClose(a, b) && SimilarNormalizedTexts(a, b, kKeyLength, kAlbumCloseness))
        return 0;
    // Reached both by titles of different length and by titles that are not similar enough, so one
    // order has to place them all.
    return Sign(a.compare(b, Qt::CaseInsensitive));
}

// The pointer stays good when albums are added later: the vector may move its unique_ptrs, but the
// album objects stay where they are.
TTagTemplateAlbum* TTagTemplateArtist::FindAlbum(const QString& title) const
{
    size_t index = 0;
    return FindSorted(albums_, title, AlbumOrder, &TTagTemplateAlbum::Title, index) ? albums_[index].get()
                                                                                    : nullptr;
}

TTagTemplateAlbum& TTagTemplateArtist::AddAlbum(const QString& title, bool replaceSpelling)
{
    size_t index = 0;
    if (FindSorted(albums_, title, AlbumOrder, &TTagTemplateAlbum::Title, index)) {
        if (replaceSpelling)
            albums_[index]->Title = title;
        return *albums_[index];
    }
    // The failed search left index at the title's place, so inserting there needs no sorting
    // afterwards. Second and Year start empty.
    auto album = std::make_unique<TTagTemplateAlbum>();
    album->Title = title;
    return **albums_.insert(albums_.begin() + static_cast<std::ptrdiff_t>(index), std::move(album));
}

QString TTagTemplates::DefaultFileName()
{
    // Without a data folder the name would be a file at the root of the file system, shared by
    // every process of the machine.
    return gDataDir.isEmpty() ? QString() : gDataDir + QStringLiteral("/Templates.mpc");
}

void TTagTemplates::Insert(std::unique_ptr<TTagTemplateArtist> artist)
{
    size_t index = 0;
    if (!FindSorted(artists_, artist->Name, ArtistOrder, &TTagTemplateArtist::Name, index)) {
        artists_.insert(artists_.begin() + static_cast<std::ptrdiff_t>(index), std::move(artist));
        return;
    }
    // A second line of a similar name: one entry, keeping what the first said.
    TTagTemplateArtist& into = *artists_[index];
    // The first non-empty genre wins; a later line only fills a gap.
    if (into.Genre.isEmpty())
        into.Genre = artist->Genre;
    for (const auto& album : artist->Albums()) {
        // An album the entry already has keeps its own Second and Year, even where those are empty
        // and the later line has values.
        if (into.FindAlbum(album->Title) == nullptr) {
            TTagTemplateAlbum& added = into.AddAlbum(album->Title, false);
            added.Second = album->Second;
            added.Year = album->Year;
        }
    }
}

bool TTagTemplates::LoadTemplates(const QString& fileName)
{
    // The name is remembered before the file is opened, so after a failed load a save without a
    // name still goes there.
    fileName_ = fileName.isEmpty() ? DefaultFileName() : fileName;
    QFile file(fileName_);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return false;
    const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\n"));
    for (QString line : lines) {
        // Splitting at the line feed leaves the carriage return that SaveTemplates writes; it
        // would otherwise end up in the last year or genre.
        if (line.endsWith(u'\r'))
            line.chop(1);
        auto artist = std::make_unique<TTagTemplateArtist>();
        const qsizetype nameEnd = line.indexOf(kNameEnd);
        if (nameEnd < 0) {
            // A line without a separator is a bare artist name. The empty piece after the final
            // line end also comes here and is dropped.
            artist->Name = line;
            if (!artist->Name.isEmpty())
                Insert(std::move(artist));
            continue;
        }
        artist->Name = line.left(nameEnd);
        const QStringList parts = line.mid(nameEnd + 1).split(kAlbumStart);
        // Splitting gives at least one part even for an empty text, so front exists; the albums
        // start at part 1.
        artist->Genre = parts.front();
        bool valid = true;
        for (qsizetype i = 1; i < parts.size() && valid; ++i) {
            TTagTemplateAlbum parsed;
            valid = ParseAlbum(parts[i], parsed);
            // Of two similar titles in one line the first stays, the same rule Insert applies
            // between lines.
            if (valid && artist->FindAlbum(parsed.Title) == nullptr) {
                TTagTemplateAlbum& album = artist->AddAlbum(parsed.Title, false);
                album.Second = parsed.Second;
                album.Year = parsed.Year;
            }
        }
        if (valid)
            Insert(std::move(artist));
    }
    return true;
}

bool TTagTemplates::SaveTemplates(const QString& fileName)
{
    if (!Modified)
        return false;
    // An explicit name wins over the loaded one, and that over the default. It is used for this
    // save only and does not replace fileName_.
    const QString path
        = !fileName.isEmpty() ? fileName : (!fileName_.isEmpty() ? fileName_ : DefaultFileName());
    if (path.isEmpty())
        return false;
    QString text;
    for (const auto& artist : artists_) {
        text += artist->Name + kNameEnd + artist->Genre;
        for (const auto& album : artist->Albums())
            text += kAlbumStart + album->Title + kNameEnd + album->Second + kSecondEnd + album->Year;
        text += QStringLiteral("\r\n");
    }
    if (!SaveFileSafely(path, text.toUtf8(), 0))
        return false;
    // Cleared only after the file is written, so a failed save can be tried again.
    Modified = false;
    return true;
}

TTagTemplateArtist* TTagTemplates::FindArtist(const QString& artist) const
{
    size_t index = 0;
    return FindSorted(artists_, artist, ArtistOrder, &TTagTemplateArtist::Name, index) ? artists_[index].get()
                                                                                       : nullptr;
}

TTagTemplateAlbum* TTagTemplates::FindAlbum(const TTagTemplateArtist& artist, const QString& album) const
{
    return artist.FindAlbum(album);
}

TTagTemplateArtist& TTagTemplates::AddArtist(const QString& artist, bool replaceSpelling)
{
    size_t index = 0;
    if (FindSorted(artists_, artist, ArtistOrder, &TTagTemplateArtist::Name, index)) {
        if (replaceSpelling)
            artists_[index]->Name = artist;
        return *artists_[index];
    }
    auto entry = std::make_unique<TTagTemplateArtist>();
    entry->Name = artist;
    return **artists_.insert(artists_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

TTagTemplateAlbum& TTagTemplates::AddAlbum(const QString& artist, const QString& album,
                                           bool replaceAlbumSpelling, bool replaceArtistSpelling)
{
    return AddArtist(artist, replaceArtistSpelling).AddAlbum(album, replaceAlbumSpelling);
}

QString TTagTemplates::StoredArtistName(const QString& artist) const
{
    const TTagTemplateArtist* found = FindArtist(artist);
    return found ? found->Name : QString();
}

QString TTagTemplates::StoredAlbumTitle(const QString& artist, const QString& album) const
{
    const TTagTemplateArtist* found = FindArtist(artist);
    const TTagTemplateAlbum* stored = found ? found->FindAlbum(album) : nullptr;
    return stored ? stored->Title : QString();
}

QString TTagTemplates::StoredGenre(const QString& artist) const
{
    const TTagTemplateArtist* found = FindArtist(artist);
    return found ? found->Genre : QString();
}

QString TTagTemplates::StoredYear(const QString& artist, const QString& album) const
{
    const TTagTemplateArtist* found = FindArtist(artist);
    const TTagTemplateAlbum* stored = found ? found->FindAlbum(album) : nullptr;
    return stored ? stored->Year : QString();
}

void TTagTemplates::SetGenre(const QString& artist, const QString& genre)
{
    // Without this check an empty artist would get an entry of its own, since AddArtist creates
    // what it does not find.
    if (artist.isEmpty() || genre.isEmpty())
        return;
    AddArtist(artist, false).Genre = genre;
}

void TTagTemplates::SetYear(const QString& artist, const QString& album, const QString& year)
{
    if (artist.isEmpty() || album.isEmpty() || year.isEmpty())
        return;
    // Passing false twice keeps the stored spellings, so setting a year never renames an entry.
    AddAlbum(artist, album, false, false).Year = year;
}

TTemplateFields TemplateFieldsFor(const TTagTemplates& templates, const QString& artist, const QString& album)
{
    TTemplateFields fields;
    fields.Artist = templates.StoredArtistName(artist);
    // Each look-up uses the stored spelling found before it, not the text passed in. An unknown
    // artist gives an empty name, which matches no entry that has a name, so the other fields then
    // come out empty as well.
    fields.Album = templates.StoredAlbumTitle(fields.Artist, album);
    fields.Genre = templates.StoredGenre(fields.Artist);
    fields.Year = templates.StoredYear(fields.Artist, fields.Album);
    return fields;
}
