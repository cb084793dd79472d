// The acoustic fingerprint of a file and its cache record.

#include "online/identify/musicbrainz.h"

#include "foundation/files/digests.h"
#include "foundation/text/log.h"
#include "online/identify/music_dns_print.h"
#include "tags/audio/audio_probes.h"

#include <exception>

const std::unique_ptr<TTrackDNSInfoDB> gTrackDNSInfoDB = std::make_unique<TTrackDNSInfoDB>();

namespace {

// libofa reads the first 135 seconds; the cache key covers the first 45 of them, so that the
// key is found again before the slow fingerprint is made.
constexpr int kDecodeSeconds = 135;
constexpr int kKeySeconds = 45;
constexpr int kSmallestPcm = 10000;

uint64_t checksumKey(const QByteArray& pcm, int sampleRate, int bitsPerSample, int channels)
{
    const qint64 keyBytes = qint64 {sampleRate} * kKeySeconds * (bitsPerSample / 8) * channels;
    const qsizetype length = keyBytes < pcm.size() ? static_cast<qsizetype>(keyBytes) : pcm.size();
    return CRC32OfBuffer(pcm.constData(), length);
}

// What a cache record knows of the file goes into the query; the names only when the record
// was identified.
void takeRecord(const TTrackFileInfoQuery& record, TTrackFileInfoQuery& query)
{
    query.Fingerprint = record.Fingerprint;
    query.DurationMs = record.DurationMs;
    query.PUID = record.PUID;
    query.ReleaseId = record.ReleaseId;
    query.SecondId = record.SecondId;
    if (record.ReleaseId.isEmpty())
        return;
    query.SetArtist(record.Artist());
    query.SetAlbum(record.Album());
    query.SetTitle(record.Title());
    query.TrackNumber = record.TrackNumber;
    query.SetTrackText(record.TrackText());
    query.Identified = record.Identified;
    if (!record.Year().isEmpty())
        query.SetYear(record.Year());
    if (!record.GenreText().isEmpty())
        query.StoreGenreText(record.GenreText());
}

// The record of the file's sound: by its path, else by the checksum of its PCM, which is then
// decoded into pcm (the query's key and duration set). False when the file has no usable sound.
bool findOrDecode(TTrackFileInfoQuery& query, std::unique_ptr<TTrackFileInfoQuery>& record, QByteArray& pcm,
                  int& sampleRate, int& channels)
{
    record = gTrackDNSInfoDB->FindByFileName(query.FullPath());
    if (record) {
        query.AudioChecksum = record->AudioChecksum;
        return true;
    }
    int bitsPerSample = 0;
    int prefixMs = 0;
    int bytes = 0;
    int durationMs = 0;
    pcm = DecodeAudioPrefix(query.FullPath(), kDecodeSeconds, bitsPerSample, prefixMs, bytes, durationMs,
                            channels, sampleRate);
    query.DurationMs = durationMs;
    if (pcm.size() < kSmallestPcm || channels > 2)
        return false;
    query.AudioChecksum = checksumKey(pcm, sampleRate, bitsPerSample, channels);
    record = gTrackDNSInfoDB->FindByKey(query.AudioChecksum);
    return true;
}

}  // namespace

std::unique_ptr<TTrackFileInfoQuery> TMetaBrainz::FindCachedTrack(const QString& FileName)
{
    return gTrackDNSInfoDB->FindByFileName(FileName);
}

std::unique_ptr<TTrackFileInfoQuery> TMetaBrainz::ComputeFingerprint(TTrackFileInfoQuery& Query)
{
    try {
        std::unique_ptr<TTrackFileInfoQuery> record;
        QByteArray pcm;
        int sampleRate = 0;
        int channels = 0;
        const bool usable = findOrDecode(Query, record, pcm, sampleRate, channels);
        if (!usable)
            return nullptr;
        if (record)
            takeRecord(*record, Query);
        else
            Query.Fingerprint = MakeAcousticFingerprint(pcm, sampleRate, channels);
        Query.Duration = static_cast<uint32_t>(Query.DurationMs / 1000);
        // A record without a fingerprint would answer every later lookup of this sound with
        // nothing; such a file is simply fingerprinted again next time.
        if (Query.Fingerprint.isEmpty())
            return nullptr;
        gTrackDNSInfoDB->Put(std::make_unique<TTrackFileInfoQuery>(Query));
        return std::make_unique<TTrackFileInfoQuery>(Query);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in ComputeFingerprint: ") + Query.FullPath());
        Query.Duration = static_cast<uint32_t>(Query.DurationMs / 1000);
        return nullptr;
    }
}
