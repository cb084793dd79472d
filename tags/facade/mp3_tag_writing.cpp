// The facade's writing side: the record's fields go back into the file's own tag format.
#include "foundation/files/file_handles.h"
#include "foundation/text/formatting.h"
#include "platform/files/save_lock.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_genres.h"
#include "tags/facade/tag_reading.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tags/toolkit/tag_file_save.h"
#include "tags/wma/wma_tags.h"

#include <algorithm>
#include <exception>
#include <memory>

void TMP3Tag::SetGenreText(const QString& name)
{
    // The no-match result is stored first; the loop only overrides it. A name equal to entry 17 in
    // any case ends as index 17 with empty text.
    GenreIndex = 255;
    StoreGenreText(name);
    if (name.isEmpty())
        return;
    // Entry 126 (the empty name) is never chosen by a name.
    for (int i = 0; i < kTagGenreCount - 1; ++i) {
        if (name.compare(QLatin1String(gTagGenreNames[size_t(i)]), Qt::CaseInsensitive) == 0) {
            GenreIndex = uint32_t(i);
            StoreGenreText(QString());
            return;
        }
    }
}

void TMP3Tag::SetGenre(const QString& text)
{
    if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9') {
        // The text starts with a digit and so cannot be negative, which leaves -1 free to mean
        // "not a number". "300" is clamped to the last entry, while "-5" never gets here and is
        // treated as a name.
        const int number = TextToIntDef(text, -1);
        if (number != -1) {
            StoreGenreText(QString());
            GenreIndex = uint32_t(std::clamp(number, 0, kTagGenreCount - 1));
            return;
        }
    }
    SetGenreText(text);
}

bool TMP3Tag::SaveToFile()
{
    try {
        if (!CanOpenFile(FullPath(), true))
            return false;
        // The type comes from FullPath, so a changed display name cannot redirect the save.
        switch (AudioFileType(FullPath())) {
        case kMp3:
            return SaveMpeg();
        case kOgg:
            return SaveOgg();
        case kWma:
            return SaveWma();
        default:
            return false;  // FLAC, AAC, M4A and WAV are read only
        }
    } catch (const std::exception&) {
        return false;
    }
}

namespace mp3_tag_writing_detail {

// Whether every field that changes from `before` to `after` is one that the file's ID3v2 tag
// `present` holds, so that a reader (which takes an ID3v2 value over the ID3v1 one) still sees
// the old values while only the ID3v1 record is new.
bool ID3v2CoversID3v1Changes(const TID3v2& present, const TID3v1& before, const TID3v1& after)
{
    if (!present.Exists)
        return false;
    // An unchanged field passes whatever the tag holds; a changed one needs a value in the ID3v2
    // tag. If only the year changes, the result is true exactly when present.Year is not empty.
    const auto covered = [](bool changed, bool held) { return !changed || held; };
    // The short and long forms count as one field, so a change in either needs cover. Track 0 and
    // genre index 255 without text count as not held.
    return covered(before.Title != after.Title || before.LongTitle != after.LongTitle,
                   !present.Title.isEmpty())
        && covered(before.Artist != after.Artist || before.LongArtist != after.LongArtist,
                   !present.Artist.isEmpty())
        && covered(before.Album != after.Album || before.LongAlbum != after.LongAlbum,
                   !present.Album.isEmpty())
        && covered(before.Comment != after.Comment || before.LongComment != after.LongComment,
                   !present.Comment.isEmpty())
        && covered(before.Year != after.Year, !present.Year.isEmpty())
        && covered(before.Track != after.Track, present.Track != 0)
        && covered(before.GenreID != after.GenreID,
                   present.GenreIndex != 255 || !present.GenreText.isEmpty());
}

}  // namespace mp3_tag_writing_detail

// Builds the ID3v1 tail and the ID3v2 head in memory first, then hands both to one Commit; a
// failure while building returns before that.
bool TMP3Tag::SaveMpeg()
{
    using mp3_tag_writing_detail::ID3v2CoversID3v1Changes;
    if (!HasID3v1 && !HasID3v2)
        return false;
    TTagFileSave save;
    if (!save.Open(FullPath()))
        return false;
    // A tag that was not asked for keeps its empty bytes and zero length.
    QByteArray head, tail;
    int64_t headLength = 0, tailLength = 0;
    bool headCoversTail = false;
    if (HasID3v1) {
        // The Lyrics3 block's lyrics, author and image link are not the record's: kept.
        TID3v1 v1;
        if (!v1.ReadFromHandle(save.Stream()))
            return false;
        // Copied before the setters run, so the old and new ID3v1 values can be compared below.
        const TID3v1 before = v1;
        v1.SetTrack(uint8_t(TrackNumber & 0xFF));
        v1.SetTitle(Title());
        v1.SetArtist(Artist());
        v1.SetAlbum(Album());
        v1.SetYear(Year());
        v1.SetComment(Comment());
        // A genre held as free text has index 255, so its name reaches only the ID3v2 tag.
        v1.SetGenreID(uint8_t(GenreIndex & 0xFF));
        if (!v1.BuildTailForFile(save.Stream(), tail, tailLength))
            return false;
        if (HasID3v2) {
            TID3v2 present;
            // Only the decoded fields are compared, so the raw frames are not needed. If this read
            // fails, headCoversTail stays false.
            present.KeepRawFrames = false;
            headCoversTail
                = present.ReadFromHandle(save.Stream()) && ID3v2CoversID3v1Changes(present, before, v1);
        }
    }
    if (HasID3v2) {
        TID3v2 v2;
        v2.SetTrack(uint16_t(TrackNumber));
        v2.SetTitle(Title());
        v2.SetArtist(Artist());
        v2.SetAlbum(Album());
        v2.SetYear(Year());
        v2.SetComment(Comment());
        v2.SetGenre(GetGenreText());
        // Assigned after SetGenre, so the record's own index is the one that stands.
        v2.GenreIndex = GenreIndex;
        if (!v2.BuildTag(save.Stream(), head, headLength))
            return false;
    }
    if (!save.Commit(headLength, head, tailLength, tail, headCoversTail))
        return false;
    // The new tags can change the file's length, so it is measured again. If the reopen fails, the
    // save still counts as done and FileSize keeps its old value.
    TFileByteStream written;
    if (written.Open(save.Target()))
        FileSize = uint32_t(written.Size());
    return true;
}

bool TMP3Tag::SaveOgg()
{
    // Taken before the read and held until return, so reading, changing and writing form one unit
    // under the lock.
    TFileSaveLock lock;
    if (!lock.Lock(FullPath()))
        return false;
    TOggVorbis ogg;
    // Fills the object from the file first; the assignments below then replace just the seven
    // fields the record supplies.
    if (!ogg.ReadFromFile(FullPath()))
        return false;
    ogg.Track = uint16_t(TrackNumber);
    ogg.Title = Title();
    ogg.Artist = Artist();
    ogg.Album = Album();
    ogg.Date = Year();
    ogg.Genre = GetGenreText();
    ogg.Comment = Comment();
    return ogg.SaveToFile(FullPath());
}

bool TMP3Tag::SaveWma()
{
    TFileSaveLock lock;
    if (!lock.Lock(FullPath()))
        return false;
    TWMATagData data;
    data.Title = Title();
    // Author is the first candidate ApplyWma tries for the artist, so a name that was read from
    // another field comes back from this one next time.
    data.Author = Artist();
    data.AlbumTitle = Album();
    data.Year = Year();
    data.Genre = GetGenreText();
    data.Description = Comment();
    data.TrackNumber = TrackNumber;
    return WriteWMATagData(FullPath(), data);
}

bool TMP3Tag::WriteGenre(const QString& file, const QString& genre)
{
    const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(file, false));
    if (!tag)
        return false;
    // Text such as "17" selects an index, other text a name. For an MP3, SaveToFile then fails if
    // the record has neither ID3 flag.
    tag->SetGenre(genre);
    return tag->SaveToFile();
}
