// The facade's branches for Ogg Vorbis, WMA, FLAC, AAC/M4A and WAV files: each runs its
// format reader and copies what it found into the record. LoadFromFile holds the load lock.
#include "foundation/text/formatting.h"
#include "tags/aac/aac_file.h"
#include "tags/audio/audio_probes.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_genres.h"
#include "tags/flac/flac_file.h"
#include "tags/mp4/tag_m4a.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/wav/wav_header.h"
#include "tags/wma/wma_tags.h"

#include <cmath>

namespace {

QString VbrText(uint32_t bitrate)
{
    return QStringLiteral("v%1").arg(bitrate);
}

// The first of the artist candidates that is not empty and not a run of "???", which some
// rippers leave where a name could not be looked up.
QString FirstUsable(std::initializer_list<const QString*> candidates)
{
    for (const QString* c : candidates)
        if (!c->isEmpty() && !c->contains(QLatin1String("???")))
            return *c;
    return {};
}

}  // namespace

void TMP3Tag::LoadOgg(TByteStream& stream)
{
    TOggVorbis ogg;
    Valid = ogg.ReadFromStream(stream);
    NoTag = !Valid;
    if (Valid) {
        ApplyTexts(ogg.Texts());
        HasID3v2 = ogg.HasID3v2();
        HasID3v1 = !HasID3v2;
    }
    Duration = static_cast<uint32_t>(ogg.GetDuration());
    Bitrate = ogg.GetBitrate();
    SetBitrateText(VbrText(Bitrate));
    FileSize = static_cast<uint32_t>(stream.Size());
}

void TMP3Tag::LoadWma(const QString& path, TFileByteStream& stream)
{
    TWMATagData data;
    ApplyWma(OpenWMAFile(path, stream.Handle(), data, false), data, stream.Size());
}

bool TMP3Tag::LoadWmaReadAhead(const QString& path)
{
    TWMATagData data;
    bool read = false;
    int64_t fileSize = 0;
    if (!TakeWMAReadAhead(path, data, read, fileSize))
        return false;
    ApplyWma(read, data, fileSize);
    return true;
}

void TMP3Tag::ApplyWma(bool read, const TWMATagData& data, int64_t fileSize)
{
    Valid = read;
    NoTag = !Valid;
    if (!Valid)
        return;
    TagTexts texts = WMATagTexts(data);
    texts.Artist = FirstUsable({&data.Author, &data.AlbumArtist, &data.Composer});
    if (texts.Album.contains(QLatin1String("???")))
        texts.Album.clear();
    ApplyTexts(texts);
    Rating = static_cast<uint32_t>(WMARatingToStars(data.UserRating));
    HasID3v1 = false;
    HasID3v2 = true;
    GenreIndex = static_cast<uint32_t>(GenreIndexOf(GenreText(), 255));
    if (GenreIndex != 255)
        StoreGenreText(QString());
    Duration = data.Duration;
    Bitrate = data.Bitrate;
    SetBitrateText(data.IsVBR ? VbrText(Bitrate) : SharedNumberText(Bitrate));
    FileSize = static_cast<uint32_t>(fileSize);
}

void TMP3Tag::LoadFlac(TByteStream& stream)
{
    TFLACfile flac;
    Valid = flac.ReadFromStream(stream);
    NoTag = !Valid;
    if (Valid) {
        ApplyTexts(flac.Texts());
        HasID3v2 = flac.HasID3v2();
        HasID3v1 = false;
    }
    Duration = static_cast<uint32_t>(flac.GetDuration());
    Bitrate = flac.Bitrate;
    SetBitrateText(VbrText(Bitrate));
    FileSize = static_cast<uint32_t>(stream.Size());
}

void TMP3Tag::LoadAacOrM4a(const QString& path, TByteStream& stream)
{
    TAACfile aac;
    Valid = aac.ReadFromStream(stream);
    TTagM4A m4a;
    bool haveMovie = false;
    if (Valid && aac.ID3v2.Exists) {
        ApplyTexts(aac.ID3v2.Texts());
        HasID3v2 = true;
    } else if (Valid && aac.ID3v1.Exists) {
        ApplyTexts(aac.ID3v1.Texts());
        HasID3v1 = true;
    } else {
        // The movie atom is found by the top-level atoms, also after the media data.
        if (m4a.ReadFromStream(stream))
            // The MP4 items are taken as they stand: they carry no fixed-field padding to clean.
            ApplyTexts(m4a.Texts(), TextCleaning::AsRead);
        haveMovie = m4a.Duration > 0;
    }
    ApplyGenreText();
    Duration = static_cast<uint32_t>(aac.GetDuration());
    Bitrate = static_cast<uint32_t>(std::nearbyint(aac.Bitrate / 1000.0));
    const uint64_t fileSize = uint64_t(stream.Size());
    if (Duration == 0 && Bitrate == 0) {
        TAC3 ac3;
        if (ac3.ReadFromStream(stream)) {
            Duration = static_cast<uint32_t>(ac3.Duration);
            Bitrate = ac3.Bitrate;
        }
    }
    // An MP4 file knows its length from its movie header; the average bitrate follows from
    // the file's size, without decoding the file.
    if (Duration == 0 && Bitrate == 0 && haveMovie) {
        Duration = m4a.Duration;
        Bitrate = static_cast<uint32_t>(std::nearbyint(double(fileSize) * 8.0 / 1000.0 / Duration));
    }
    if (Duration == 0 && Bitrate == 0 && !m4a.MovieMissing()) {
        int32_t seconds = 0, bitrate = 0;
        if (ProbeLengthAndBitrate(path, seconds, bitrate)) {
            Duration = static_cast<uint32_t>(seconds);
            Bitrate = static_cast<uint32_t>(bitrate);
        }
    }
    SetBitrateText(VbrText(Bitrate));
    FileSize = static_cast<uint32_t>(fileSize);
}

void TMP3Tag::LoadWav(const QString& path, TFileByteStream& stream)
{
    NoTag = true;
    Valid = false;
    FileSize = static_cast<uint32_t>(stream.Size());
    if (stream.Size() <= 19999)
        return;
    int32_t seconds = 0, bitrate = 0;
    // Plain PCM tells its length in its header; other codecs are asked of the decoder.
    double pcmSeconds = 0;
    if (ReadPcmWavSeconds(stream, pcmSeconds))
        Valid = LengthAndBitrate(pcmSeconds, stream.Size(), seconds, bitrate);
    else
        Valid = ProbeLengthAndBitrate(path, stream.Handle(), stream.Size(), seconds, bitrate);
    if (!Valid)
        return;
    Duration = static_cast<uint32_t>(seconds);
    Bitrate = static_cast<uint32_t>(bitrate);
    SetBitrateText(SharedNumberText(Bitrate));
}
