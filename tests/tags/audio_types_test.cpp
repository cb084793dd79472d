/*
 * Checks which file names count as audio and that the name decides how a file is read. The type
 * lookup, the yes-or-no check and the scan's pattern list must give the same answer for each name
 * in the table. The second test reads one AC-3 stream under two names.
 */
#include "foundation/files/wide_paths.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"

#include <gtest/gtest.h>

using namespace zv::test;

// The library's file types are the seven by extension, for the facade and the scan alike; an
// AC-3 stream is read only when it is saved under one of them.
TEST(AudioTypes, TheSevenExtensionsAndNoOther)
{
    // The table covers upper and mixed case, a bare "mp3" without a dot, a known extension that is
    // not the last one, and a longer one that starts like "wav".
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"a.mp3", kMp3}, {"a.ogg", kOgg}, {"a.wma", kWma}, {"a.flac", kFlac}, {"a.aac", kAac},
        {"a.m4a", kM4a}, {"a.wav", kWav}, {"A.WAV", kWav}, {"b.Flac", kFlac}, {"a.ac3", -1},
        {"a.mp4", -1},   {"a.ape", -1},   {"mp3", -1},     {"a.mp3.txt", -1}, {"a.wave", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/music/") + QLatin1String(c.name);
        EXPECT_EQ(AudioFileType(path), c.type);
        EXPECT_EQ(IsSupportedAudioFile(path), c.type >= 0);
        EXPECT_EQ(MatchesPatternList(QLatin1String(c.name), gAudioPatterns), c.type >= 0);
    }
}

TEST(AudioTypes, AnAc3StreamIsReadUnderAnAacNameOnly)
{
    const QString source = ffmpegTone(
        QStringLiteral("types-src.ac3"), 3,
        {QStringLiteral("-c:a"), QStringLiteral("ac3"), QStringLiteral("-b:a"), QStringLiteral("192k")});
    ASSERT_FALSE(source.isEmpty());
    TMP3Tag asAac;
    // Both copies hold the same bytes, so a different result can come from the extension alone.
    asAac.LoadFromFile(privateCopy(source, QStringLiteral("types.aac")));
    EXPECT_EQ(asAac.Duration, 3u);
    TMP3Tag asAc3;
    asAc3.LoadFromFile(privateCopy(source, QStringLiteral("types.ac3")));
    EXPECT_EQ(asAc3.Duration, 0u);
    EXPECT_EQ(asAc3.Bitrate, 0u);
}
