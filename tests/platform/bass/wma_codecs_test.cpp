// WMA Pro and WMA Lossless files, whose ASF packets carry no durations, open and decode
// to the length FFmpeg's own decoding gives (the corpus's samples: neither codec can be
// encoded with the installed FFmpeg), and seek exactly.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <algorithm>
#include <vector>

#include "platform/bass/bass.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/corpus.h"
#include "tests/support/tool_runner.h"

using namespace bass;

namespace {

class WmaCodecsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void TearDown() override { BASS_Free(); }
};

TEST_P(WmaCodecsTest, OpensWithTheLengthFfmpegDecodes)
{
    const QString file = zv::test::corpusFile(QString::fromLatin1(GetParam()));
    ZV_REQUIRE_CORPUS(!file.isEmpty());
    const QString wav = zv::test::TempPath(QString::fromLatin1(GetParam()) + ".wav");
    ASSERT_TRUE(zv::test::runTool(
        "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", file, "-c:a", "pcm_s16le", wav}));
    const std::size_t referenceBytes = zv::test::ReferenceSamples(zv::test::Codec::Wav, wav).size() * 2;
    ASSERT_GT(referenceBytes, 0u);
    const QByteArray path = file.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, path.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_ChannelGetLength(stream), referenceBytes);
    const std::vector<std::uint8_t> whole = zv::test::DecodeAll(stream);
    EXPECT_EQ(whole.size(), referenceBytes);
    // Seeks go by the index of packets made at open: the sound there is that of the decode
    // from the start.
    for (const std::size_t frame : {std::size_t {100000}, whole.size() / 4 - 3000}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(BASS_ChannelSetPosition(stream, frame * 4));
        std::vector<std::uint8_t> block(8000);
        ASSERT_EQ(BASS_ChannelGetData(stream, block.data(), static_cast<DWORD>(block.size())), block.size());
        EXPECT_TRUE(
            std::equal(block.begin(), block.end(), whole.begin() + static_cast<std::ptrdiff_t>(frame * 4)));
    }
    BASS_StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(Corpus, WmaCodecsTest, ::testing::Values("silence-2.wma", "silence-3.wma"),
                         [](const auto& testInfo) { return testInfo.index == 0 ? "WmaPro" : "WmaLossless"; });

}  // namespace
