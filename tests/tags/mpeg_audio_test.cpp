/*
 * Runs TMPEGaudio over MPEG streams assembled in memory and compares what it reports with figures
 * worked out by hand. Most tests glue frames, tags and filler bytes together and hand them to
 * ReadFrames, which parses on construction and leaves the result for the checks. They cover how
 * duration and bitrate are derived, where the frame search starts and stops, and which tag
 * supplies a value when several are present. The filler is 0x00 or 0x01, so it can never be
 * mistaken for a frame sync, which needs a 0xFF byte.
 */
#include "tags/mpeg/mpeg_audio.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

namespace {

using tagfix::kFrame128;
using tagfix::kMpeg1L3_128_44k;

// Parses while being constructed, so a test only declares one and looks at the members. The stream
// is declared before the reader and is therefore built first and destroyed last.
struct ReadFrames {
    explicit ReadFrames(const QByteArray& bytes) : stream(bytes) { ok = mpeg.ReadFromHandle(stream); }
    TMemoryByteStream stream;
    TMPEGaudio mpeg;
    // This initialiser runs before the constructor body, so it does not overwrite the result
    // stored there.
    bool ok = false;
};

TEST(MPEGaudio, ConstantBitrateDurationFromAudioBytes)
{
    // 1,000,000 audio bytes at 128 kbit/s play 62.5 seconds.
    QByteArray audio = tagfix::MpegFrames(kMpeg1L3_128_44k, 2, kFrame128);
    // Pads the two real frames to exactly 1,000,000 bytes, so the duration can only come from the
    // byte count and not from counting frames.
    audio.append(QByteArray(1000000 - audio.size(), '\0'));
    ReadFrames r(audio + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0));
    ASSERT_TRUE(r.ok);
    ASSERT_TRUE(r.mpeg.FrameFound);
    EXPECT_EQ(r.mpeg.FramePosition, 0u);
    EXPECT_EQ(r.mpeg.FrameSize, kFrame128);
    EXPECT_EQ(r.mpeg.GetBitrate(), 128);
    EXPECT_FALSE(r.mpeg.IsVBR());
    EXPECT_DOUBLE_EQ(r.mpeg.GetDuration(), 62.5);
    // The ID3v1 record behind the audio must not count as audio. Its 128 bytes would raise the
    // duration from 62.5 to 62.508 seconds.
    EXPECT_EQ(r.mpeg.AudioEnd, 1000000);
}

TEST(MPEGaudio, XingHeaderGivesFramesAndBytes)
{
    // MPEG 1 stereo: the Xing header 36 bytes after the frame start.
    QByteArray audio = tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 1000, 1000 * 300)
        + tagfix::MpegFrames(kMpeg1L3_128_44k, 3, kFrame128);
    // Only four frames are really present, about 0.1 seconds, while the header announces 1,000. A
    // duration of 1000 x 1152 / 44100 = 26.12 seconds proves that the header's count is used.
    ReadFrames r(audio);
    ASSERT_TRUE(r.mpeg.FrameFound);
    EXPECT_TRUE(r.mpeg.IsVBR());
    EXPECT_EQ(r.mpeg.VBRFrames, 1000u);
    EXPECT_DOUBLE_EQ(r.mpeg.GetDuration(), 1000.0 * 1152 / 44100);
    // The average is rounded, not cut off: truncating would give 91. The 128 in the frame header
    // is ignored here.
    EXPECT_EQ(r.mpeg.GetBitrate(), 92);  // 300 bytes x 44,100 / 144 / 1000 = 91.875
}

TEST(MPEGaudio, VbriHeader)
{
    // The counts are 500 frames and 500 x 417 = 208,500 bytes, which gives 13.06 seconds although
    // the stream holds just four frames.
    QByteArray audio = tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 500, 500 * 417, true)
        + tagfix::MpegFrames(kMpeg1L3_128_44k, 3, kFrame128);
    ReadFrames r(audio);
    ASSERT_TRUE(r.mpeg.VBRFound);
    EXPECT_EQ(r.mpeg.VBRFrames, 500u);
    EXPECT_EQ(r.mpeg.VBRBytes, 500u * 417u);
    EXPECT_DOUBLE_EQ(r.mpeg.GetDuration(), 500.0 * 1152 / 44100);
}

TEST(MPEGaudio, Mpeg2AndMpeg25)
{
    // MPEG 2 Layer III 64 kbit/s 22,050 Hz: 72 x 64000 / 22050 = 208 bytes; mono Xing at 13.
    const uint32_t mpeg2 = 0xFFF380C0;
    QByteArray a2 = tagfix::XingFrame(mpeg2, 208, 13, 100, 100 * 208) + tagfix::MpegFrames(mpeg2, 3, 208);
    ReadFrames r2(a2);
    ASSERT_TRUE(r2.mpeg.FrameFound);
    // VersionID is the raw two-bit header field, not a version number: 2 means MPEG 2 and 0,
    // checked below, means MPEG 2.5.
    EXPECT_EQ(r2.mpeg.VersionID, 2);
    EXPECT_EQ(r2.mpeg.SampleRate(), 22050);
    EXPECT_DOUBLE_EQ(r2.mpeg.GetDuration(), 100.0 * 576 / 22050);

    // MPEG 2.5 Layer III 32 kbit/s 11,025 Hz stereo: 72 x 32000 / 11025 = 208 bytes.
    const uint32_t mpeg25 = 0xFFE34000;
    // No Xing frame here, so the bitrate has to come from the frame header through the MPEG 2.5
    // table.
    QByteArray a25 = tagfix::MpegFrames(mpeg25, 4, 208);
    ReadFrames r25(a25);
    ASSERT_TRUE(r25.mpeg.FrameFound);
    EXPECT_EQ(r25.mpeg.VersionID, 0);
    EXPECT_EQ(r25.mpeg.SampleRate(), 11025);
    EXPECT_EQ(r25.mpeg.GetBitrate(), 32);
}

TEST(MPEGaudio, SearchStartsAfterTheID3v2Tag)
{
    QByteArray body = tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "V2 title"));
    // Zero padding fills the tag: 10 header bytes plus a 4,086-byte body make 4,096. The assertion
    // on the tag size guards this sum, since the expected frame position depends on it.
    body.append(QByteArray(4096 - 10 - body.size(), '\0'));
    const QByteArray tag = tagfix::Id3v2Tag(3, body);
    ASSERT_EQ(tag.size(), 4096);
    ReadFrames r(tag + tagfix::MpegFrames(kMpeg1L3_128_44k, 4, kFrame128)
                 + tagfix::Id3v1Record("V1 title", "V1 artist", "", "", "", 0, 0));
    ASSERT_TRUE(r.mpeg.FrameFound);
    EXPECT_EQ(r.mpeg.FramePosition, 4096u);
    EXPECT_EQ(r.mpeg.GetTitle(), "V2 title");  // ID3v2 wins
    EXPECT_EQ(r.mpeg.GetArtist(), "V1 artist");  // empty in ID3v2: ID3v1's
}

TEST(MPEGaudio, NumbersYearAndGenreFallBackToId3v1)
{
    // ID3v1: track 7, genre 17 (Rock), year 1999. An ID3v2 value counts only when set
    // (not empty, not 0, genre index not 255).
    const struct {
        QByteArray v2Frames;
        int track;
        const char* year;
        uint32_t genreIndex;
        const char* genreText;
    } cases[] = {{tagfix::Id3v2Frame(3, "TRCK", tagfix::TextData(0, "4/9"))
                      + tagfix::Id3v2Frame(3, "TYER", tagfix::TextData(0, "2004"))
                      + tagfix::Id3v2Frame(3, "TCON", tagfix::TextData(0, "(12)")),
                  4, "2004", 12, ""},
                 {tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "Only a title")), 7, "1999", 17, "Rock"},
                 {tagfix::Id3v2Frame(3, "TRCK", tagfix::TextData(0, "0"))
                      + tagfix::Id3v2Frame(3, "TCON", tagfix::TextData(0, "Jazzy")),
                  7, "1999", 17, "Jazzy"}};
    // The third case mixes both tags: "Jazzy" holds no number, so the index comes from ID3v1 as 17
    // while the text stays "Jazzy". In the first case "(12)" sets only the index and the text is
    // empty, and "4/9" yields track 4.
    for (const auto& c : cases) {
        ReadFrames r(tagfix::Id3v2Tag(3, c.v2Frames) + tagfix::MpegFrames(kMpeg1L3_128_44k, 4, kFrame128)
                     + tagfix::Id3v1Record("V1 title", "V1 artist", "", "1999", "", 7, 17));
        ASSERT_TRUE(r.mpeg.FrameFound);
        EXPECT_EQ(r.mpeg.GetTrack(), c.track) << c.v2Frames.toHex().constData();
        EXPECT_EQ(r.mpeg.GetYear(), c.year) << c.track;
        EXPECT_EQ(r.mpeg.GetGenreIndex(), c.genreIndex) << c.track;
        EXPECT_EQ(r.mpeg.GetGenreText(), c.genreText) << c.track;
    }
}

TEST(MPEGaudio, LoneHeaderFollowedByGarbageIsSkipped)
{
    // The lone header is valid in itself, but one frame length further on, at 417, there is filler
    // instead of a second header. The real frames begin at 4 + 600 = 604.
    QByteArray audio = tagfix::BigEndian32(kMpeg1L3_128_44k) + QByteArray(600, '\x01')
        + tagfix::MpegFrames(kMpeg1L3_128_44k, 3, kFrame128);
    ReadFrames r(audio);
    ASSERT_TRUE(r.mpeg.FrameFound);
    EXPECT_EQ(r.mpeg.FramePosition, 604u);
}

TEST(MPEGaudio, FrameBeyondTheSearchSpanIsFoundInTheNextBlock)
{
    // Frames from offset 1,730 of the first block are not looked at; blocks do not overlap.
    QByteArray audio = QByteArray(1730, '\x01') + tagfix::MpegFrames(kMpeg1L3_128_44k, 12, kFrame128);
    ReadFrames r(audio);
    ASSERT_TRUE(r.mpeg.FrameFound);
    // With 417-byte frames the first start at or after 3,458 is 1,730 + 5 x 417 = 3,815. The
    // remainder check that follows only demands a true frame boundary, not this exact one.
    EXPECT_GE(r.mpeg.FramePosition, 3458u);
    EXPECT_EQ((r.mpeg.FramePosition - 1730) % kFrame128, 0u);
}

TEST(MPEGaudio, NoFramesClearsTheTags)
{
    ReadFrames r(QByteArray(10000, '\x01') + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0));
    // Finding no frame is not a read error, so the call still succeeds; callers have to look at
    // FrameFound.
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.mpeg.FrameFound);
    EXPECT_FALSE(r.mpeg.ID3v1.Exists);
    EXPECT_EQ(r.mpeg.GetDuration(), 0.0);
    EXPECT_EQ(r.mpeg.GetBitrate(), 0);
    // The cleared state uses values no valid frame can have: sample-rate index 3 is reserved, and
    // channel modes run from 0 to 3.
    EXPECT_EQ(r.mpeg.SampleRateIndex, 3);
    EXPECT_EQ(r.mpeg.ChannelMode, 4);
}

TEST(MPEGaudio, StaleBytesAfterAShortReadAreNotSearched)
{
    // A first full block leaves a frame pair in the buffer; the short last block holds only
    // the first 100 bytes of a frame, so nothing may be found there.
    QByteArray audio(3458, '\x01');
    audio.append(QByteArray(100, '\x01'));
    TMemoryByteStream s(audio);
    TMPEGaudio mpeg;
    ASSERT_TRUE(mpeg.ReadFromHandle(s));
    EXPECT_FALSE(mpeg.FrameFound);
}

TEST(MPEGaudio, ApeItemWinsOverId3Texts)
{
    // The APE tag carries only a title, so the artist has to fall through to the ID3v1 record,
    // which stays last in the stream.
    ReadFrames r(tagfix::MpegFrames(kMpeg1L3_128_44k, 4, kFrame128) + tagfix::ApeTag({{"Title", "Ape title"}})
                 + tagfix::Id3v1Record("V1 title", "V1 artist", "", "", "", 0, 0));
    EXPECT_EQ(r.mpeg.GetTitle(), "Ape title");
    EXPECT_EQ(r.mpeg.GetArtist(), "V1 artist");
}

TEST(MPEGaudio, HeaderValidity)
{
    // Each rejected header differs from the valid 0xFFFB9000 in a single field, so a failure
    // points to one check. In the last two, 0xFFFB9002 has the reserved emphasis value 2 and
    // 0xFEFB9000 has a cleared sync bit.
    const struct {
        uint32_t header;
        bool valid;
    } cases[] = {{0xFFFB9000, true},  {0xFFEB9000, false},  // reserved version
                 {0xFFF99000, false},  // layer 0
                 {0xFFFBF000, false}, {0xFFFB0000, false},  // bitrate index 15 and 0
                 {0xFFFB9C00, false},  // sample-rate index 3
                 {0xFFFB9002, false}, {0xFEFB9000, false}};
    for (const auto& c : cases) {
        const QByteArray b = tagfix::BigEndian32(c.header);
        EXPECT_EQ(IsValidMpegHeader(reinterpret_cast<const unsigned char*>(b.constData())), c.valid)
            << std::hex << c.header;
    }
}

}  // namespace

namespace {

TEST(MPEGaudio, InfoHeaderGivesCountsButIsNotVbr)
{
    // "Info" replaces four bytes by four, so the frame keeps its length. The counts still set the
    // duration, 208.98 seconds, though only four frames follow the marker or hold it. The bitrate
    // is 128 by either route, as 417 x 44,100 / 144 / 1000 = 127.7 rounds to it.
    QByteArray frame = tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 8000, 8000 * 417);
    frame.replace(36, 4, "Info");
    ReadFrames r(frame + tagfix::MpegFrames(kMpeg1L3_128_44k, 3, kFrame128));
    EXPECT_FALSE(r.mpeg.IsVBR());
    EXPECT_DOUBLE_EQ(r.mpeg.GetDuration(), 8000.0 * 1152 / 44100);
    EXPECT_EQ(r.mpeg.GetBitrate(), 128);
}

}  // namespace
