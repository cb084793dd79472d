// Decoding of every format against its reference decoder: exact lengths, exact seeks and
// sample-exact joins of consecutive files.

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "platform/bass/bass.h"
#include "platform/files/file_name_bytes.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/files.h"
#include "tests/support/tool_runner.h"

using namespace bass;
using zv::test::Codec;

namespace {

// Encodes generated tones with each codec, decodes them through the library and compares the bytes
// with a reference decoder or with another decode of the same file. The parameterized DecodeTest
// runs its tests once per row of kFormats, with Make producing the file and Open the decode-only
// stream; single tests after it cover special WAV, MP3 and M4A files and unusual names. Positions
// and lengths are in bytes of decoded sound, so a 16-bit stereo frame counts as 4.
constexpr int kFrames = 54419;  // not a multiple of any codec's frame size

// One row of the test table. A negative tolerance switches the sample comparison with the
// reference off and leaves the length checks in place.
struct Format {
    Codec codec;
    const char* extension;
    // Largest difference allowed between our samples and the reference decoder's: the
    // lossless formats and Ogg (decoded by the reference library itself) must match exactly;
    // MP3 is decoded by another decoder than lame's, in floating point.
    int tolerance;
    // Largest difference allowed between the samples after a seek and those of a decode
    // from the start: AC-3's decoder dithers its quiet coefficients from a generator that
    // starts afresh at each seek, so they differ by a few steps there.
    int seekTolerance = 0;
};

// Only the AC-3 row sets a seek tolerance; the others take the default of 0 and must match exactly
// after a seek.
const Format kFormats[] = {
    {Codec::Wav, "wav", 0},       {Codec::Flac, "flac", 0},   {Codec::Ogg, "ogg", 0},
    {Codec::Mp3, "mp3", 2},       {Codec::M4a, "m4a", -1},    {Codec::Wma, "wma", -1},
    {Codec::Alac, "alac.m4a", 0}, {Codec::Ac3, "ac3", -1, 8},
};

class DecodeTest : public ::testing::TestWithParam<Format> {
protected:
    // The stem keeps the files of different tests apart. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value; after a failed encode the caller gets the
    // empty name.
    QString Make(const QString& stem, int frames, double frequency)
    {
        const QString wav = zv::test::WriteToneWav(stem + ".src.wav", frames, 44100, 2, 16, frequency);
        const QString file = zv::test::Encode(GetParam().codec, wav, stem + "." + GetParam().extension);
        EXPECT_FALSE(file.isEmpty());
        return file;
    }

    // The prescan flag has the file scanned on opening, for exact lengths and seeks. The byte
    // array is a named local so that the pointer stays valid during the call.
    static HSTREAM Open(const QString& file)
    {
        const QByteArray name = file.toUtf8();
        return BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    }
};

TEST_P(DecodeTest, LengthEqualsDecodedSoundAndReference)
{
    const QString file = Make("tone", kFrames, 440.0);
    const HSTREAM stream = Open(file);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 2u);
    // With the 8-bit flag clear and two channels, a frame is 4 bytes, the factor used throughout
    // these tests.
    EXPECT_EQ(info.flags & BASS_SAMPLE_8BITS, 0u);

    // Taken before anything is decoded, so it cannot merely be a count of what came out.
    const QWORD length = BASS_ChannelGetLength(stream);
    const std::vector<std::uint8_t> decoded = zv::test::DecodeAll(stream);
    EXPECT_EQ(length, decoded.size());
    // A negative count means that no exact figure is known for this file. The decode must then
    // reach nine tenths of the input: 54,419 frames are 217,676 bytes, so at least 195,908.
    const int frames = zv::test::ReferenceFrames(GetParam().codec, file);
    if (frames >= 0)
        EXPECT_EQ(decoded.size(), std::size_t(frames) * 4);
    else
        EXPECT_GE(decoded.size(),
                  std::size_t {kFrames} * 4 * 9
                      / 10);  // no record of the delay; FFmpeg's WMA encoder drops the tail

    const std::vector<std::int16_t> reference = zv::test::ReferenceSamples(GetParam().codec, file);
    if (GetParam().tolerance >= 0) {
        const std::vector<std::int16_t> ours = zv::test::AsSamples(decoded);
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the size
        // of one.
        ASSERT_EQ(ours.size(), reference.size());
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(ours[i] - reference[i]));
        EXPECT_LE(worst, GetParam().tolerance);
    }
    // Reading past the end gives 0 bytes, which is distinct from the all-ones value that reports
    // an error.
    EXPECT_EQ(BASS_ChannelGetData(stream, std::vector<char>(64).data(), 64), 0u);
    EXPECT_TRUE(BASS_StreamFree(stream));
}

TEST_P(DecodeTest, AFileWhoseNameIsNotUtf8Decodes)
{
    const QString file = Make("bytes", 20000, 440.0);
    const HSTREAM original = Open(file);
    ASSERT_NE(original, 0u);
    const std::vector<std::uint8_t> expected = zv::test::DecodeAll(original);
    BASS_StreamFree(original);
    ASSERT_FALSE(expected.empty());

    // Neither 0xE9 followed by a plain letter nor 0xFF is valid UTF-8, so this name cannot pass
    // through a strict UTF-8 conversion.
    const QString copy = zv::test::copyToByteName(file, QByteArray("t\xe9st \xff.") + GetParam().extension);
    ASSERT_FALSE(copy.isEmpty());
    // Named by the file system's bytes, and as UTF-16 text in the form the library keeps names.
    const QByteArray bytes = EncodeFileNameBytes(copy);
    const HSTREAM byBytes
        = BASS_StreamCreateFile(false, bytes.constData(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    ASSERT_NE(byBytes, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(zv::test::DecodeAll(byBytes), expected);
    BASS_StreamFree(byBytes);
    const HSTREAM byText = BASS_StreamCreateFile(false, copy.utf16(), 0, 0,
                                                 BASS_STREAM_DECODE | BASS_STREAM_PRESCAN | BASS_UNICODE);
    ASSERT_NE(byText, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(zv::test::DecodeAll(byText), expected);
    BASS_StreamFree(byText);
}

TEST_P(DecodeTest, SeekThenDecodeGivesTheSamplesOfADecodeFromTheStart)
{
    const QString file = Make("seek", kFrames, 440.0);
    const HSTREAM stream = Open(file);
    ASSERT_NE(stream, 0u);
    const std::vector<std::uint8_t> whole = zv::test::DecodeAll(stream);
    // Ensures at least 48,977 frames, which keeps every fixed position in the list below, up to
    // 33,333, inside the sound.
    ASSERT_GE(whole.size(), std::size_t {kFrames} * 4 * 9 / 10);
    const int last = int(whole.size() / 4) - 1;
    // Covers the start, both sides of the 1152-sample MP3 frame border, the middle and the end.
    // The order also makes the stream seek backwards first, as it stands at its end after the full
    // decode.
    for (const int frame : {0, 1, 1151, 1152, 2113, 20000, 33333, last - 419, last}) {
        SCOPED_TRACE(frame);
        const QWORD pos = QWORD(frame) * 4;
        ASSERT_TRUE(BASS_ChannelSetPosition(stream, pos));
        EXPECT_EQ(BASS_ChannelGetPosition(stream), pos);
        std::vector<std::uint8_t> block(8000);
        const DWORD n = BASS_ChannelGetData(stream, block.data(), static_cast<DWORD>(block.size()));
        // A block holds 2000 frames, and near the end less remains: 1,680 bytes from last - 419
        // and 4 bytes from last. A single call has to deliver all of it.
        const std::size_t expected = std::min<std::size_t>(block.size(), whole.size() - pos);
        ASSERT_EQ(n, expected);
        const std::vector<std::int16_t> after = zv::test::AsSamples({block.begin(), block.begin() + n});
        const std::vector<std::int16_t> before
            = zv::test::AsSamples({whole.begin() + static_cast<std::ptrdiff_t>(pos),
                                   whole.begin() + static_cast<std::ptrdiff_t>(pos + n)});
        int worst = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            worst = std::max(worst, std::abs(after[i] - before[i]));
        EXPECT_LE(worst, GetParam().seekTolerance);
    }
    // One frame past the end is refused with an error and not moved back to the end.
    EXPECT_FALSE(BASS_ChannelSetPosition(stream, whole.size() + 4));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
    BASS_StreamFree(stream);
}

// A stream procedure that plays decoder A and then decoder B, as the engine's gapless
// output does.
struct Chain {
    HSTREAM decoders[2];
    // Index of the decoder being read; 2 means that both are used up.
    int current = 0;
};

// Fills one request from as many decoders as it takes. If 8000 bytes are wanted and the first
// decoder has 3000 left, the next 5000 come from the second into the same buffer, so no silence
// falls between the files.
DWORD PullChain(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* chain = static_cast<Chain*>(user);
    DWORD done = 0;
    while (done < length && chain->current < 2) {
        const DWORD n = BASS_ChannelGetData(chain->decoders[chain->current],
                                            static_cast<char*>(buffer) + done, length - done);
        // An error counts as the end of that decoder; without this the all-ones value would be
        // added to the byte count.
        if (n == 0 || n == ~DWORD {0})
            ++chain->current;
        else
            done += n;
    }
    // The end flag is combined with the byte count, so the last bytes and the end can arrive
    // together. If the second decoder's last bytes exactly fill a request, the flag follows in the
    // next call with a count of 0.
    return chain->current >= 2 ? done | BASS_STREAMPROC_END : done;
}

TEST_P(DecodeTest, ConsecutiveFilesJoinSampleExactly)
{
    const QString a = Make("join-a", kFrames, 440.0);
    const QString b = Make("join-b", 30011, 550.0);
    const HSTREAM soloA = Open(a);
    const HSTREAM soloB = Open(b);
    // The expected sound is each file decoded by itself, one after the other, so any gap, overlap
    // or lost sample at the join shows up as a difference.
    std::vector<std::uint8_t> expected = zv::test::DecodeAll(soloA);
    const std::vector<std::uint8_t> tail = zv::test::DecodeAll(soloB);
    expected.insert(expected.end(), tail.begin(), tail.end());
    const int framesA = zv::test::ReferenceFrames(GetParam().codec, a);
    const int framesB = zv::test::ReferenceFrames(GetParam().codec, b);
    // Both files use the same codec, so the first count tells whether reference counts exist. For
    // WAV that is 54,419 + 30,011 = 84,430 frames.
    if (framesA >= 0) {
        ASSERT_EQ(expected.size(), std::size_t(framesA + framesB) * 4);
    }

    // Opens the files anew, because the decoders used above have run to their end. The stream
    // procedure reads this local through its pointer, so it has to live as long as the joined
    // stream is decoded.
    Chain chain {{Open(a), Open(b)}};
    const HSTREAM joined = BASS_StreamCreate(44100, 2, BASS_STREAM_DECODE, PullChain, &chain);
    ASSERT_NE(joined, 0u);
    EXPECT_EQ(zv::test::DecodeAll(joined), expected);
}

// Test names may hold only letters, digits and underscores, so "alac.m4a" becomes "alac_m4a".
INSTANTIATE_TEST_SUITE_P(Formats, DecodeTest, ::testing::ValuesIn(kFormats), [](const auto& testInfo) {
    std::string name = testInfo.param.extension;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST(DecodeEightBit, EightBitMonoWavStaysEightBit)
{
    const QString file = zv::test::WriteToneWav("eight.wav", 22050, 22050, 1, 8);
    const QByteArray name = file.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    BASS_CHANNELINFO info;
    ASSERT_TRUE(BASS_ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.flags & BASS_SAMPLE_8BITS, DWORD {BASS_SAMPLE_8BITS});
    EXPECT_EQ(info.chans, 1u);
    EXPECT_EQ(info.freq, 22050u);
    const std::vector<std::uint8_t> decoded = zv::test::DecodeAll(stream);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Skips the 44-byte WAV header; what follows must come out byte for byte, with no widening to
    // 16 bits.
    const QByteArray bytes = raw.readAll().mid(44);
    ASSERT_EQ(decoded.size(), static_cast<std::size_t>(bytes.size()));
    EXPECT_TRUE(
        std::equal(decoded.begin(), decoded.end(), reinterpret_cast<const std::uint8_t*>(bytes.constData())));
    // At one byte per frame, 22,050 bytes last exactly one second, and half a second is 11,025
    // bytes.
    EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream)), 1.0);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(stream, 0.5), 11025u);
}

TEST(DecodeMpeg2, HalfRateMp3WhoseDelayOutlastsItsFirstFrameIsExact)
{
    // 576-sample frames: the encoder and decoder delay (over 1,100 samples) spans two frames.
    const QString wav = zv::test::WriteToneWav("mpeg2-src.wav", 30011, 22050, 1);
    const QString file = zv::test::Encode(Codec::Mp3, wav, "mpeg2.mp3");
    const std::vector<std::int16_t> reference = zv::test::ReferenceSamples(Codec::Mp3, file);
    // The sound is mono, so samples equal frames. The reference must have trimmed the delay for
    // the lengths below to mean anything.
    ASSERT_EQ(reference.size(), 30011u);
    const QByteArray name = file.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(stream), 30011u * 2);
    EXPECT_EQ(zv::test::DecodeAll(stream).size(), 30011u * 2);
}

TEST(DecodeItunes, GaplessDataTrimsThePrimingOfAFileWithoutEditList)
{
    // The tag's last number, 0xD493, is 54,419, the value of kFrames; changing the constant means
    // changing the tag too.
    const QString wav = zv::test::WriteToneWav("itunes-src.wav", kFrames);
    const QString edited = zv::test::Encode(Codec::M4a, wav, "edited.m4a");
    const QString tagged = zv::test::TempPath("itunes.m4a");
    // FFmpeg's encoder primes with 1,024 frames; the tag says so, and how long the sound is.
    ASSERT_TRUE(
        zv::test::runTool("ffmpeg",
                          {"-nostdin", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-aac_pns", "0",
                           "-b:a", "128k", "-use_editlist", "0", "-movflags", "use_metadata_tags",
                           "-metadata", "iTunSMPB= 00000000 00000400 000001CD 000000000000D493", tagged}));
    const QByteArray editedName = edited.toUtf8();
    const QByteArray taggedName = tagged.toUtf8();
    const HSTREAM a = BASS_StreamCreateFile(false, editedName.constData(), 0, 0, BASS_STREAM_DECODE);
    const HSTREAM b = BASS_StreamCreateFile(false, taggedName.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(BASS_ChannelGetLength(b), std::size_t {kFrames} * 4);
    const std::vector<std::uint8_t> fromTag = zv::test::DecodeAll(b);
    EXPECT_EQ(fromTag.size(), std::size_t {kFrames} * 4);
    // Trimming by the tag must give the same bytes as the ordinary encode, which requires both
    // files to be encoded with the same settings.
    EXPECT_EQ(fromTag, zv::test::DecodeAll(a));
    // Seeks count from the trimmed start: frame 1000 is byte 4000 of the sound, with the priming
    // left out.
    ASSERT_TRUE(BASS_ChannelSetPosition(b, 1000 * 4));
    std::vector<std::uint8_t> block(400);
    ASSERT_EQ(BASS_ChannelGetData(b, block.data(), 400), 400u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), fromTag.begin() + 4000));
}

TEST(DecodeNames, UnicodeAndColonNamesOpen)
{
    // The name mixes a colon, a space and letters outside ASCII, and is handed over as UTF-16.
    const QString file = zv::test::WriteToneWav(QString::fromUtf8("Motörhead: ÿ.wav"), 4410);
    const HSTREAM stream
        = BASS_StreamCreateFile(false, file.utf16(), 0, 0, BASS_STREAM_DECODE | BASS_UNICODE);
    ASSERT_NE(stream, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_ChannelGetLength(stream), 4410u * 4);
}

}  // namespace
