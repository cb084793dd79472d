// WMA Pro and WMA Lossless files, whose ASF packets carry no durations, open and decode
// to the length FFmpeg's own decoding gives (the corpus's samples: neither codec can be
// encoded with the installed FFmpeg).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include "audio_fixtures.h"
#include "platform/bass/bass.h"

using namespace bass;

namespace {

class WmaCodecsTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void TearDown() override { BASS_Free(); }
};

TEST_P(WmaCodecsTest, OpensWithTheLengthFfmpegDecodes)
{
    const QString file = QStringLiteral(ZV_CORPUS_DIR) + "/mutagen/" + QString::fromLatin1(GetParam());
    if (!QFile::exists(file))
        GTEST_SKIP() << "no corpus";
    const QString wav = zv::test::TempPath(QString::fromLatin1(GetParam()) + ".wav");
    ASSERT_TRUE(zv::test::RunTool(
        "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i", file, "-c:a", "pcm_s16le", wav}));
    const std::size_t referenceBytes = zv::test::ReferenceSamples(zv::test::Codec::Wav, wav).size() * 2;
    ASSERT_GT(referenceBytes, 0u);
    const QByteArray path = file.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, path.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_ChannelGetLength(stream), referenceBytes);
    EXPECT_EQ(zv::test::DecodeAll(stream).size(), referenceBytes);
    BASS_StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(Corpus, WmaCodecsTest, ::testing::Values("silence-2.wma", "silence-3.wma"),
                         [](const auto& info) { return info.index == 0 ? "WmaPro" : "WmaLossless"; });

}  // namespace
