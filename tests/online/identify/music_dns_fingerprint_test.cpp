/*
 * Turns small generated tone files into acoustic fingerprints and checks what ComputeFingerprint
 * leaves behind. The first tests decode a file and pass the samples straight to
 * MakeAcousticFingerprint. The later ones hand ComputeFingerprint a query holding a path; it fills
 * that query and answers the stored record, or null when there is no usable sound. Records live in
 * gTrackDNSInfoDB, which the tests do not empty, so one test's records are still there for the
 * next.
 */
#include "foundation/files/digests.h"
#include "online/identify/music_dns_print.h"
#include "online/identify/musicbrainz.h"
#include "tags/audio/audio_probes.h"
#include "tests/support/files.h"
#include "tests/support/wav_writer.h"

#include <gtest/gtest.h>

namespace {

using zv::test::WavFormat;

// A plain PCM WAV has 44 bytes of header before its first sample. A checksum over the sound alone
// has to start after them.
constexpr int kWavHeader = 44;

// A tone file of whole seconds under the test's folder. Each test uses its own frequency, so
// that no two tests share a checksum in the process-wide cache.
QString toneFile(const QString& name, int seconds, double frequency, const WavFormat& format = {})
{
    // The length is given in sample frames, not in seconds or bytes: 20 seconds at 22050 Hz are
    // 441000 frames.
    return zv::test::writeFile(name, zv::test::toneWav(seconds * format.rate, format, frequency));
}

struct Decoded {
    QByteArray pcm;
    int rate = 0;
    int channels = 0;
};

Decoded decode(const QString& file)
{
    Decoded d;
    int bits = 0;
    int prefixMs = 0;
    int bytes = 0;
    int durationMs = 0;
    // Channels come before the rate here, while MakeAcousticFingerprint takes the rate first. Both
    // are plain ints, so a swap would compile. The other four outputs are required by the call and
    // dropped.
    d.pcm = DecodeAudioPrefix(file, 135, bits, prefixMs, bytes, durationMs, d.channels, d.rate);
    return d;
}

QString printOf(const QString& file)
{
    Decoded d = decode(file);
    return MakeAcousticFingerprint(d.pcm, d.rate, d.channels);
}

TEST(AcousticFingerprint, ToneGivesTheSamePrintTwice)
{
    const QString file = toneFile("tone-440.wav", 20, 440.0);
    const QString first = printOf(file);
    const QString second = printOf(file);
    // Two failed prints would be equal as well, so the print must first be shown to exist.
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
}

TEST(AcousticFingerprint, DifferentSoundsGiveDifferentPrints)
{
    const QString low = printOf(toneFile("tone-300.wav", 20, 300.0));
    const QString high = printOf(toneFile("tone-1700.wav", 20, 1700.0));
    ASSERT_FALSE(low.isEmpty());
    EXPECT_NE(low, high);
}

TEST(AcousticFingerprint, MonoSoundHasAPrint)
{
    EXPECT_FALSE(printOf(toneFile("mono-520.wav", 20, 520.0, {22050, 1, 16})).isEmpty());
}

TEST(AcousticFingerprint, NoSoundNoPrint)
{
    QByteArray nothing;
    // Rate and channel count are valid, so the missing samples alone must lead to the empty print.
    EXPECT_TRUE(MakeAcousticFingerprint(nothing, 44100, 2).isEmpty());
}

TEST(ComputeFingerprint, StoresTheFileUnderTheChecksumOfItsFirst45Seconds)
{
    const WavFormat format;
    // Fifty seconds is longer than the 45 that the checksum covers, so the test can tell the
    // checksummed start from the whole file, whose length is reported as 50000 ms.
    const QByteArray wav = zv::test::toneWav(50 * format.rate, format, 610.0);
    const QString file = zv::test::writeFile("tone-610.wav", wav);
    TTrackFileInfoQuery query;
    query.SetFullPath(file);
    const auto stored = TMetaBrainz::ComputeFingerprint(query);
    ASSERT_NE(stored, nullptr);
    // Four bytes make one frame of the default format. At 44100 Hz the 45 seconds would be 7938000
    // bytes.
    const quint32 first45 = CRC32OfBuffer(wav.constData() + kWavHeader, qsizetype {45} * format.rate * 4);
    EXPECT_EQ(query.AudioChecksum, first45);
    EXPECT_FALSE(query.Fingerprint.isEmpty());
    EXPECT_EQ(query.DurationMs, 50000);
    EXPECT_EQ(query.Duration, 50u);
    EXPECT_EQ(stored->Fingerprint, query.Fingerprint);
    // The same record must be reachable in two ways: by the checksum of the sound and, below, by
    // the path of the file.
    const auto byKey = gTrackDNSInfoDB->FindByKey(first45);
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(byKey->FullPath(), file);
    const auto byName = TMetaBrainz::FindCachedTrack(file);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->AudioChecksum, first45);
}

TEST(ComputeFingerprint, SameSoundUnderAnotherNameTakesTheCachedRecord)
{
    const QString original = toneFile("tone-830.wav", 12, 830.0);
    TTrackFileInfoQuery first;
    first.SetFullPath(original);
    ASSERT_NE(TMetaBrainz::ComputeFingerprint(first), nullptr);
    // What identification later added to the record of the original file.
    first.Fingerprint = QStringLiteral("PRINT-OF-THE-CACHE");
    first.PUID = QStringLiteral("puid-830");
    first.ReleaseId = QStringLiteral("rel-830");
    first.SetArtist(QStringLiteral("Nova Lanterns"));
    first.SetYear(QStringLiteral("1999"));
    // Put under the same checksum, this takes the place of the record just computed. No decoder
    // could produce the marker text, so finding it in the copy proves that the cache answered.
    gTrackDNSInfoDB->Put(std::make_unique<TTrackFileInfoQuery>(first));

    TTrackFileInfoQuery copy;
    // Same samples under a new path: a search by path finds nothing, and only the checksum can
    // lead to the record.
    copy.SetFullPath(toneFile("moved/tone-830.wav", 12, 830.0));
    ASSERT_NE(TMetaBrainz::ComputeFingerprint(copy), nullptr);
    EXPECT_EQ(copy.AudioChecksum, first.AudioChecksum);
    EXPECT_EQ(copy.Fingerprint, "PRINT-OF-THE-CACHE");
    EXPECT_EQ(copy.PUID, "puid-830");
    EXPECT_EQ(copy.Artist(), "Nova Lanterns");
    const auto record = gTrackDNSInfoDB->FindByKey(first.AudioChecksum);
    ASSERT_NE(record, nullptr);
    // The record now follows the file to its latest path.
    EXPECT_EQ(record->FullPath(), copy.FullPath());
}

TEST(ComputeFingerprint, RecordOfThePathGivesNamesOnlyWhenIdentified)
{
    struct Case {
        const char* what;
        QString releaseId;
        QString expectedArtist;
        bool expectedIdentified;
    };
    // An empty release id means that a print was made but the track was not identified. The artist
    // in the query must then survive, while checksum and duration are still taken from the record.
    const Case cases[] = {
        {"identified record", QStringLiteral("rel-1"), QStringLiteral("From The Cache"), true},
        {"fingerprint only", QString(), QStringLiteral("From The Tags"), false},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // The file is never read: the record of its path answers.
        const QString path = QStringLiteral("/nowhere/song-%1.mp3").arg(n);
        TTrackFileInfoQuery record;
        record.SetFullPath(path);
        // A checksum of its own for each case, 0x5001 and 0x5002, so that the second record does
        // not replace the first.
        record.AudioChecksum = 0x5000 + n;
        record.Fingerprint = QStringLiteral("PRINT");
        record.DurationMs = 187654;
        record.ReleaseId = c.releaseId;
        record.SetArtist(QStringLiteral("From The Cache"));
        record.Identified = !c.releaseId.isEmpty();
        gTrackDNSInfoDB->Put(std::make_unique<TTrackFileInfoQuery>(record));

        TTrackFileInfoQuery query;
        query.SetFullPath(path);
        query.SetArtist(QStringLiteral("From The Tags"));
        ASSERT_NE(TMetaBrainz::ComputeFingerprint(query), nullptr) << c.what;
        EXPECT_EQ(query.AudioChecksum, record.AudioChecksum) << c.what;
        // Whole seconds are cut, not rounded: 187654 ms give 187.
        EXPECT_EQ(query.Duration, 187u) << c.what;
        EXPECT_EQ(query.ReleaseId, c.releaseId) << c.what;
        EXPECT_EQ(query.Artist(), c.expectedArtist) << c.what;
        EXPECT_EQ(query.Identified, c.expectedIdentified) << c.what;
    }
}

TEST(ComputeFingerprint, FilesWithoutUsableSoundGetNone)
{
    struct Case {
        const char* what;
        QString file;
    };
    // Each file fails for one reason. The short one holds 1 second of 8000 one-byte samples, so
    // 8000 bytes. The text file has 50000 bytes, so its size is not what refuses it.
    const Case cases[] = {
        {"below the decode minimum", toneFile("short.wav", 1, 700.0, {8000, 1, 8})},
        {"six channels", toneFile("six.wav", 2, 710.0, {44100, 6, 16})},
        {"missing", QStringLiteral("/nowhere/missing.wav")},
        {"not sound", zv::test::writeFile("text.wav", QByteArray(50000, 'x'))},
    };
    // The six channels decode well: the channel count alone refuses them.
    const Decoded six = decode(cases[1].file);
    ASSERT_EQ(six.channels, 6);
    ASSERT_GE(six.pcm.size(), 10000);
    for (const Case& c : cases) {
        // A refused file must not leave a record either, so the count is compared around each
        // call.
        const int before = gTrackDNSInfoDB->Count();
        TTrackFileInfoQuery query;
        query.SetFullPath(c.file);
        EXPECT_EQ(TMetaBrainz::ComputeFingerprint(query), nullptr) << c.what;
        EXPECT_TRUE(query.Fingerprint.isEmpty()) << c.what;
        EXPECT_EQ(gTrackDNSInfoDB->Count(), before) << c.what;
    }
}

}  // namespace
