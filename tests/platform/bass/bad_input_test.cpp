// Damaged, truncated and non-audio files: every creation call answers with an error code or
// a stream that decodes no more than its length, never a crash or a hang.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

#include "platform/bass/bass.h"
#include "platform/bass/bass_fx.h"
#include "platform/bass/output/stepped_output.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

using namespace bass;
using zv::test::Codec;

namespace {

// Opens the file with every creation call; a stream that opens must decode within its
// length, seek and free cleanly.
void Exercise(const QString& path)
{
    const QByteArray name = path.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE);
    // A refused file is a good outcome too, as long as the zero handle comes with an error code.
    if (stream == 0) {
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
    } else {
        // Asked before decoding, so it is the library's promise; damage may make the sound shorter
        // than this but not longer.
        const QWORD length = BASS_ChannelGetLength(stream);
        const std::vector<std::uint8_t> all = zv::test::DecodeAll(stream);
        EXPECT_LE(all.size(), length);
        // The result goes unchecked because a damaged file may refuse the seek; the decode after
        // it only has to come to an end.
        BASS_ChannelSetPosition(stream, length / 2);
        zv::test::DecodeAll(stream);
        const HSTREAM reverse = BASS_FX_ReverseCreate(stream, 0.5f, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
        // An ASSERT leaves only this function, which must therefore return void; the caller's loop
        // goes on with the next file.
        ASSERT_NE(reverse, 0u);
        const HSTREAM tempo = BASS_FX_TempoCreate(reverse, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
        ASSERT_NE(tempo, 0u);
        // 500 per cent on top of normal speed is six times as fast.
        ASSERT_TRUE(BASS_FX_TempoSet(tempo, 500, 0, -100));
        zv::test::DecodeAll(tempo);
        // Both stages carry BASS_FX_FREESOURCE, so freeing the outermost one also frees the
        // reverse stage and the file stream below it.
        EXPECT_TRUE(BASS_StreamFree(tempo));
    }
    // Without the decode flag the same file goes through the playing path, which is fed by the
    // output instead of by DecodeAll.
    const HSTREAM played = BASS_StreamCreateFile(false, name.constData(), 0, 0, 0);
    if (played == 0) {
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
    } else {
        EXPECT_TRUE(BASS_ChannelPlay(played, false));
        // A fixed number of rounds, so the loop ends whatever the file's length; each one refills
        // the stream's buffer and then lets the output consume some of it.
        for (int i = 0; i < 20; ++i) {
            BASS_Update();
            StepOutput(4410);
        }
        EXPECT_TRUE(BASS_StreamFree(played));
    }
}

// Gives each test a freshly started library whose playback moves only when the test moves it. The
// stepped output is selected before BASS_Init, and an update period of 0 switches the automatic
// refills off, which leaves them to the BASS_Update calls in Exercise. TearDown also runs after a
// failed assertion, so the next test can start the library again.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSteppedOutput(true);
        ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, 0));
    }
    void TearDown() override { BASS_Free(); }
};

TEST_F(BadInputTest, NonAudioFilesFailWithAnErrorCode)
{
    // Each name's extension promises a format that the content does not hold. The byte strings
    // with zeros inside need their explicit lengths, since QByteArray would otherwise stop at the
    // first zero.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty.mp3", QByteArray()},
        {"text.mp3", QByteArray("This is not a song.\n").repeated(50)},
        {"zeros.ogg", QByteArray(5000, '\0')},
        {"picture.flac", QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) + QByteArray(3000, 'x')},
        {"riff-only.wav", QByteArray("RIFF\x24\x00\x00\x00WAVE", 12)},
        {"playlist.m4a", QByteArray("#EXTM3U\n#EXTINF:1,x\nhttp://127.0.0.1:1/a.mp3\n")},
        {"ogg-header.ogg", QByteArray("OggS\x00\x02", 6) + QByteArray(100, '\x01')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray name = zv::test::WriteBytes(c.name, c.bytes).toUtf8();
        EXPECT_EQ(BASS_StreamCreateFile(false, name.constData(), 0, 0, BASS_STREAM_DECODE), 0u);
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
        EXPECT_EQ(BASS_StreamCreateFile(false, name.constData(), 0, 0, 0), 0u);
        EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
    }
    EXPECT_EQ(BASS_StreamCreateFile(false, "/no/such/file.mp3", 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    EXPECT_EQ(BASS_StreamCreateFile(false, nullptr, 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    // A first argument of true asks for a stream from memory, which is answered with its own error
    // code.
    EXPECT_EQ(BASS_StreamCreateFile(true, "x", 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);
    EXPECT_EQ(BASS_StreamCreate(0, 2, BASS_STREAM_DECODE, nullptr, nullptr), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_EQ(BASS_FX_TempoCreate(0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_FX_ReverseCreate(0, 2.0f, BASS_STREAM_DECODE), 0u);
}

// A pipe or a device named like a song: opening it must neither wait for a writer nor read
// for ever; it is no file to play.
TEST_F(BadInputTest, PipesAndDevicesAreRefusedWithoutBlocking)
{
    const QString pipe = zv::test::TempEnv::root() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QByteArray& name : {pipe.toUtf8(), QByteArray("/dev/zero")}) {
        SCOPED_TRACE(name.constData());
        // Both values are spelled as DWORD because the braced list needs a single element type.
        for (const DWORD flags : {DWORD {BASS_STREAM_DECODE}, DWORD {0}}) {
            EXPECT_EQ(BASS_StreamCreateFile(false, name.constData(), 0, 0, flags), 0u);
            EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
        }
    }
}

TEST_F(BadInputTest, TruncatedAndCorruptedFilesOfEveryFormat)
{
    const QString wav = zv::test::WriteToneWav("damaged-src.wav", 30000);
    const struct {
        Codec codec;
        const char* extension;
    } formats[] = {{Codec::Wav, "wav"}, {Codec::Mp3, "mp3"}, {Codec::Ogg, "ogg"},       {Codec::Flac, "flac"},
                   {Codec::M4a, "m4a"}, {Codec::Wma, "wma"}, {Codec::Alac, "alac.m4a"}, {Codec::Ac3, "ac3"}};
    // The fixed seed repeats the same damage for the same input files. One generator serves all
    // formats in turn, so adding or moving a format changes the damage done to those after it.
    QRandomGenerator random(20260214);
    for (const auto& format : formats) {
        const QString file = zv::test::Encode(format.codec, wav, QString("damaged.") + format.extension);
        ASSERT_FALSE(file.isEmpty());
        const QByteArray bytes = zv::test::readFile(file);
        // The product is cut to whole bytes. For the 120,044-byte WAV, 0.0005 leaves 60 bytes, the
        // header and four frames, and 0.9 leaves 108,039, which ends in the middle of a frame.
        for (const double cut : {0.0005, 0.01, 0.1, 0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << format.extension << " cut at " << cut);
            Exercise(zv::test::WriteBytes(QString("cut.") + format.extension,
                                          bytes.left(static_cast<qsizetype>(bytes.size() * cut))));
        }
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << format.extension << " corrupted, round " << round);
            QByteArray damaged = bytes;
            // Up to 40 bytes change, as a position can come up twice or get its old value back.
            // The writes go to a copy, so every round starts from the undamaged file.
            for (int i = 0; i < 40; ++i)
                damaged[random.bounded(damaged.size())] = static_cast<char>(random.bounded(256));
            Exercise(zv::test::WriteBytes(QString("corrupt.") + format.extension, damaged));
        }
    }
}

TEST_F(BadInputTest, CorpusFilesNeverCrashTheDecoders)
{
    const QDir corpus(zv::test::corpusFolder());
    ZV_REQUIRE_CORPUS(corpus.exists());
    // Only files directly in the folder are taken, not those in subfolders. They need not be
    // audio, because Exercise accepts a refusal.
    for (const QString& name : corpus.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        Exercise(corpus.filePath(name));
    }
}

}  // namespace
