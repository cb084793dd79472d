/*
 * Routes a music file to the reader for its type, fills the record from what that reader found,
 * and copies, compares and names finished records. LoadFromFile stores the path, then runs one
 * Load branch under the load lock; the branch decides Valid and passes its texts through
 * ApplyTexts. GenreText and GenreIndex work as a pair: a known genre is held as an index with
 * empty text, an unknown one as text with index 255. Loading never clears the record, so call
 * Clear first when reusing one.
 */
#include "tags/facade/mp3_tag.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/compact_text.h"
#include "foundation/text/formatting.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/tag_genres.h"
#include "tags/facade/tag_text.h"
#include "tags/mpeg/mpeg_audio.h"
#include "tags/toolkit/byte_stream.h"

#include <exception>
#include <mutex>

namespace {

// gTagLoadLock: serialises every LoadFromFile; always taken after the read lock.
std::mutex gTagLoadLock;

}  // namespace

// A library holds a record for every song: with the allocator's 8 bytes beside it, a record of
// at most 152 bytes takes a 160-byte heap block, one of 160 the next size, 176.
static_assert(sizeof(TMP3Tag) <= 152, "a song's record outgrew its heap block");

TMP3Tag::TMP3Tag()
{
    TMP3Tag::Clear();
}

void TMP3Tag::Clear()
{
    TTrackFileInfo::Clear();
    Valid = false;
    NoTag = false;
    Owner = nullptr;
    UserData = 0;
}

void TMP3Tag::LoadFromFile(const QString& path)
{
    // The mutex is not recursive: a branch that called LoadFromFile or Reload on the same thread
    // would deadlock.
    std::lock_guard<std::mutex> lock(gTagLoadLock);
    try {
        const int type = AudioFileType(path);
        if (type < 0)
            return;
        // Stored before the open, so a record whose file could not be opened still names it and
        // Reload can try again. An unknown type returns earlier and leaves the record untouched.
        SetFullPath(path);
        // A WMA file the folder scan has read ahead is not opened a second time.
        if (type == kWma && LoadWmaReadAhead(path)) {
            SetFileName(ExtractFileNameW(path));
            return;
        }
        TFileByteStream stream;
        if (!stream.Open(path))
            return;
        SetFileName(ExtractFileNameW(path));
        switch (type) {
        case kMp3:
            LoadMpeg(stream);
            break;
        case kOgg:
            LoadOgg(stream);
            break;
        case kWma:
            LoadWma(path, stream);
            break;
        case kFlac:
            LoadFlac(stream);
            break;
        case kAac:
        case kM4a:
            LoadAacOrM4a(path, stream);
            break;
        case kWav:
            LoadWav(path, stream);
            break;
        }
    } catch (...) {
        // A reader fault leaves the record as far as it got.
    }
}

void TMP3Tag::LoadMpeg(TByteStream& stream)
{
    // Reset first, so a failed read leaves the record unusable even if an earlier load had made it
    // valid.
    Valid = false;
    TMPEGaudio mpeg;
    if (!mpeg.ReadFromHandle(stream))
        return;
    try {
        FileSize = mpeg.FileSize;
        HasID3v1 = mpeg.ID3v1.Exists;
        HasID3v2 = mpeg.ID3v2.Exists;
        // A file with neither tag ends up with Valid false and NoTag true, yet still gets its
        // duration, bitrate and size below.
        Valid = HasID3v1 || HasID3v2;
        NoTag = !Valid;
        if (Valid) {
            TagTexts texts = mpeg.Texts();
            // ApplyTexts stores the genre uncleaned, so it is cleaned here, before ApplyGenreText
            // looks the name up.
            texts.Genre = CleanTagText(texts.Genre);
            ApplyTexts(texts);
        }
        ApplyGenreText();
        // Adding 0.5 before the cast rounds to the nearest second: 215.6 gives 216, 215.4 gives
        // 215.
        Duration = static_cast<uint32_t>(mpeg.GetDuration() + 0.5);
        Bitrate = mpeg.GetBitrate();
        SetBitrateText(mpeg.IsVBR() ? QStringLiteral("v") + QString::number(Bitrate)
                                    : SharedNumberText(Bitrate));
        if (FileSize == 0)
            FileSize = static_cast<uint32_t>(stream.Size());
    } catch (const std::exception&) {
        // Caught here because the handler in LoadFromFile would leave Valid as already set.
        Valid = false;
    }
}

void TMP3Tag::ApplyTexts(const TagTexts& texts, TextCleaning cleaning)
{
    const auto clean = [cleaning](const QString& text) {
        return cleaning == TextCleaning::Clean ? CleanTagText(text) : text;
    };
    SetArtist(clean(texts.Artist));
    SetAlbum(clean(texts.Album));
    SetTitle(clean(texts.Title));
    SetComment(clean(texts.Comment));
    SetTrackNumber(texts.Track);
    SetYear(texts.Year);
    // Text and index may both be set at this point. LoadMpeg and LoadAacOrM4a settle them with
    // ApplyGenreText, ApplyWma with its own lookup.
    StoreGenreText(texts.Genre);
    GenreIndex = texts.GenreIndex;
}

void TMP3Tag::ApplyGenreText()
{
    // With no text, the index the reader supplied stands.
    if (GenreText().isEmpty())
        return;
    const qsizetype close = GenreText().indexOf(u')');
    if (GenreText().size() > 1 && GenreText().startsWith(u'(') && close > 0) {
        bool ok = false;
        // For "(17)Rock" close is 3, so the two characters "17" are read: GenreIndex becomes 17
        // and the whole text is dropped. "(Live)" is no number, so it stays as text with index
        // 255.
        const int index = GenreText().mid(1, close - 1).toInt(&ok);
        if (ok) {
            GenreIndex = static_cast<uint32_t>(index);
            StoreGenreText(QString());
        } else {
            GenreIndex = 255;
        }
        return;
    }
    // 255 is both the lookup's fallback and the mark for no match. On a match the text must go,
    // because GetGenreText prefers it to the index.
    GenreIndex = static_cast<uint32_t>(GenreIndexOf(GenreText(), 255));
    if (GenreIndex != 255)
        StoreGenreText(QString());
}

bool TMP3Tag::Reload()
{
    LoadFromFile(FullPath());
    return true;
}

bool TMP3Tag::IsMP3File() const
{
    // Tests FileName, not FullPath, so a name given through SetDisplayName affects the answer.
    return Valid && ExtractExtWithDot(FileName()).compare(QLatin1String(".mp3"), Qt::CaseInsensitive) == 0;
}

TMP3Tag* TMP3Tag::CopyTo(TMP3Tag* target) const
{
    if (!target)
        target = new TMP3Tag();
    target->SetArtist(Artist());
    target->SetAlbum(Album());
    target->SetTitle(Title());
    target->SetComment(Comment());
    target->SetTrackText(TrackText());
    target->TrackNumber = TrackNumber;
    target->SetYear(Year());
    target->StoreGenreText(GenreText());
    target->GenreIndex = GenreIndex;
    target->Duration = Duration;
    target->NoTag = NoTag;
    target->FileSize = FileSize;
    target->Bitrate = Bitrate;
    target->SetBitrateText(BitrateText());
    target->SetFileName(FileName());
    target->SetFullPath(FullPath());
    target->Valid = Valid;
    target->Owner = Owner;
    target->UserData = UserData;
    target->HasID3v1 = HasID3v1;
    target->HasID3v2 = HasID3v2;
    target->CreationTime = CreationTime;
    target->LastWriteTime = LastWriteTime;
    return target;
}

void TMP3Tag::AssignTag(const TMP3Tag& source, bool withExtras)
{
    HasID3v1 = source.HasID3v1;
    HasID3v2 = source.HasID3v2;
    StoreGenreText(source.GenreText());
    GenreIndex = source.GenreIndex;
    SetArtist(source.Artist());
    SetAlbum(source.Album());
    SetTitle(source.Title());
    SetComment(source.Comment());
    SetTrackText(source.TrackText());
    SetYear(source.Year());
    TrackNumber = source.TrackNumber;
    Duration = source.Duration;
    NoTag = source.NoTag;
    FileSize = source.FileSize;
    Bitrate = source.Bitrate;
    SetBitrateText(source.BitrateText());
    SetFileName(source.FileName());
    SetFullPath(source.FullPath());
    Valid = source.Valid;
    // Owner is left alone in either case, unlike in CopyTo, so the record stays with its present
    // holder.
    if (withExtras) {
        UserData = source.UserData;
        CreationTime = source.CreationTime;
        LastWriteTime = source.LastWriteTime;
    }
}

bool TMP3Tag::SameMainTags(const TMP3Tag& other) const
{
    // WritePictureAndLyrics relies on this to confirm that embedding a picture left the main tags
    // unchanged.
    return TrackNumber == other.TrackNumber && SameText(TitleView(), other.TitleView())
        && SameText(ArtistView(), other.ArtistView()) && SameText(AlbumView(), other.AlbumView());
}

bool TMP3Tag::MatchesFileInfo(const TMP3Tag& record) const
{
    return Duration == record.Duration && TrackNumber == record.TrackNumber && Bitrate == record.Bitrate
        && FileSize == record.FileSize
        && FullPathView().compare(record.FullPathView(), Qt::CaseInsensitive) == 0;
}

void TMP3Tag::SetFilePath(const QString& path)
{
    SetFullPath(path);
    SetFileName(ExtractFileNameW(path));
}

void TMP3Tag::SetDisplayName(const QString& name)
{
    // FullPath still names the real file, so Reload and SaveToFile keep working; the next
    // successful open in LoadFromFile replaces this name.
    SetFileName(name);
}

QString TMP3Tag::GetGenreText() const
{
    // Index 255, no genre, is clamped to 126, the table's empty name, so such a record yields an
    // empty text.
    return GenreText().isEmpty() ? TagGenreName(static_cast<int>(std::min<uint32_t>(GenreIndex, 126)))
                                 : GenreText();
}
