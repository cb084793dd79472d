/*
 * Keeps a song's track record and rating in step with the ratings store and with re-read records
 * of its file. A new song agrees its rating with the store; a later record goes through AssignTag,
 * which takes it or has MergeTag compare it with the held one, settle rating and lyrics, then copy
 * it over. The process-wide gRatings and gLyricsLink may be null, so both are tested before use.
 */
#include "library/model/song.h"

#include "foundation/text/compact_text.h"
#include "foundation/text/formatting.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/online_services.h"
#include "library/model/ratings_store.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>

namespace {
int storedRating(const TMP3Tag& tag)
{
    return gRatings ? gRatings->GetTagRating(&tag, true) : -2;
}

// Year text that does not parse counts as 0, so an empty year and "0" are equal here.
int yearNumber(const QString& year)
{
    return TextToIntDef(year, 0);
}

// The genre texts equal ignoring ASCII case; two genres of the table at one index need no text.
bool sameGenreText(const TMP3Tag& a, const TMP3Tag& b)
{
    // Both indexes are capped at 126, so 130 and 200 count as the same genre when neither record
    // has a text.
    if (a.GenreTextView().isEmpty() && b.GenreTextView().isEmpty()
        && std::min<uint32_t>(a.GenreIndex, 126) == std::min<uint32_t>(b.GenreIndex, 126))
        return true;
    return CompareTextAscii(a.GetGenreText(), b.GetGenreText()) == 0;
}
}  // namespace

TSong::TSong(TAlbum* album, std::unique_ptr<TMP3Tag> tag) : Tag(std::move(tag)), Album(album)
{
    if (Tag->Owner == nullptr)
        Tag->Owner = this;
    // A file whose tag carries a rating agrees it with the store: the store wins, and a rating
    // the store lacks is written to it. Unrated files ask the store later (RefreshRating).
    Rating = static_cast<int>(Tag->Rating) - 2;
    // The subtraction maps a record value of 0 to -2 (unrated) and 5 to the top level, 3.
    if (Rating > -2 && gRatings) {
        const int stored = storedRating(*Tag);
        if (stored == -2)
            gRatings->SetTagRating(Tag.get(), true, Rating);
        else
            Rating = stored;
    }
}

TSong::TSong(TAlbum* album) : Album(album)
{}

TSong::~TSong() = default;

void TSong::DropTag()
{
    Tag.reset();
}

void TSong::RefreshRating()
{
    if (!Tag || !gRatings)
        return;
    const int stored = storedRating(*Tag);
    if (stored != -2)
        Rating = stored;
}

bool TSong::MergeTag(const TMP3Tag& newTag, int givenRating)
{
    if (!Tag)
        return false;
    bool changed = !sameGenreText(*Tag, newTag);
    // Year texts that differ but give the same number, such as "1999" and "01999", are no change
    // in themselves.
    if (!changed && !SameText(Tag->YearView(), newTag.YearView()))
        changed = yearNumber(Tag->Year()) != yearNumber(newTag.Year());
    // Rating and lyrics are settled before AssignTag below overwrites *Tag, because both steps
    // take the old names from it.
    if (!Tag->SameMainTags(newTag)) {
        changed = true;
        mergeRating(newTag, givenRating, true);
        if (gLyricsLink)
            gLyricsLink->MoveLyrics(*Tag, newTag);
    } else if (givenRating != -5) {
        mergeRating(newTag, givenRating, false);
    }
    if (!changed && !Tag->SameAudioProperties(newTag))
        changed = true;
    // A moved file with otherwise equal tags must still copy the record, or the song would keep
    // the old path.
    if (changed || !SameText(Tag->FullPathView(), newTag.FullPathView())) {
        Tag->AssignTag(newTag, false);
        changed = true;
    }
    return changed;
}

// Say a song rated 2 is renamed and -5 is given: if the store has nothing under the new names,
// givenRating becomes -2 and the 2 is written there. With unchanged names, a given -2 clears the
// rating instead.
void TSong::mergeRating(const TMP3Tag& newTag, int givenRating, bool namesChanged)
{
    if (Rating == -2 && givenRating != -5) {
        Rating = givenRating;
        return;
    }
    if (givenRating == -5)
        givenRating = storedRating(newTag);
    // The store's rating under the old names overrides the cached one, so the value carried over
    // is the current one.
    const int current = storedRating(*Tag);
    if (current != -2 && current != Rating)
        Rating = current;
    if (Rating == givenRating)
        return;
    // A song renamed in its tag takes its rating to the new names when the store has none there.
    if (namesChanged && givenRating == -2) {
        if (gRatings)
            gRatings->SetTagRating(&newTag, true, Rating);
    } else {
        Rating = givenRating;
    }
}

bool TSong::AssignTag(std::unique_ptr<TMP3Tag>& newTag)
{
    if (!newTag || !newTag->Valid)
        return false;
    if (Tag)
        return MergeTag(*newTag, -5);
    Tag = std::move(newTag);
    return true;
}

TSong* TSong::Clone() const
{
    auto* copy = new TSong(Album);
    if (Tag)
        copy->Tag.reset(Tag->CopyTo(nullptr));
    copy->Rating = Rating;
    copy->LyricsState = LyricsState;
    copy->CacheFlags = CacheFlags;
    return copy;
}

int TSong::GetLyricsState()
{
    if (LyricsState != 0)
        return LyricsState;
    // This 0 is not cached, so a later call asks again once a record and the lyrics store exist.
    if (!Tag || !gLyricsLink)
        return 0;
    if (!gLyricsLink->HasLyrics(*Tag))
        LyricsState = 5;
    else if (gLyricsLink->IsInstrumental(*Tag))
        LyricsState = 4;
    else
        LyricsState = 3;
    return LyricsState;
}

bool TSong::HasPath(const QString& path) const
{
    return Tag && Tag->FullPathView() == path;
}

bool TSong::ReplacePath(const QString& oldPath, const QString& newPath)
{
    if (!HasPath(oldPath))
        return false;
    Tag->SetFilePath(newPath);
    return true;
}

void TSong::RebasePath(const QString& oldFolder, const QString& newFolder)
{
    if (Tag)
        Tag->ReplacePathPart(oldFolder, newFolder);
}

QString TSong::Title() const
{
    return Tag ? Tag->Title() : QString();
}

QString TSong::Artist() const
{
    return Tag ? Tag->Artist() : QString();
}

QString TSong::AlbumTitle() const
{
    return Tag ? Tag->Album() : QString();
}

QString TSong::FullPath() const
{
    return Tag ? Tag->FullPath() : QString();
}

QString TSong::FileName() const
{
    return Tag ? Tag->FileName() : QString();
}

int TSong::TrackNumber() const
{
    return Tag ? Tag->TrackNumber : 0;
}

int TSong::Duration() const
{
    return Tag ? static_cast<int>(Tag->Duration) : 0;
}

// Albums are tested first; a song that belongs to no album comes back with a null album.
void SplitAlbumOrSong(TModelItem* item, TAlbum*& album, TSong*& song)
{
    album = dynamic_cast<TAlbum*>(item);
    song = nullptr;
    if (album)
        return;
    song = dynamic_cast<TSong*>(item);
    album = song ? song->Album : nullptr;
}

TAlbum* AlbumOf(TModelItem* item)
{
    TAlbum* album = nullptr;
    TSong* song = nullptr;
    SplitAlbumOrSong(item, album, song);
    return album;
}

TModelItem* OwnerAlbumOf(TModelItem* item)
{
    if (auto* song = dynamic_cast<TSong*>(item))
        return song->Album;
    return item;
}
