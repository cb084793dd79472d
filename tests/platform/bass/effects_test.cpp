// The equalizer effect, DSP procedures, and the tempo and reverse stages.

#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/bass_fx.h"
#include "tests/platform/bass/audio_fixtures.h"

using namespace bass;

namespace {

// A decode-only procedure stream of a sine at one frequency, amplitude 1/16, stereo.
struct Sine {
    double frequency = 1000;
    // Frames produced so far; carrying it from call to call keeps the wave continuous across block
    // borders.
    long long frame = 0;
};

// Length is in bytes and is rounded down to whole 4-byte frames. The end flag is never returned,
// so the stream is endless and must be read by a fixed amount, as Read does, and not until it
// ends.
DWORD SineProc(HSTREAM, void* buffer, DWORD length, void* user)
{
    auto* sine = static_cast<Sine*>(user);
    auto* out = static_cast<std::int16_t*>(buffer);
    const DWORD frames = length / 4;
    for (DWORD i = 0; i < frames; ++i, ++sine->frame) {
        // 2048 leaves headroom for the largest boost tested: 15 dB is a factor of 5.62, giving a
        // peak of about 11,500, well below the 16-bit limit.
        const auto v = static_cast<std::int16_t>(std::lround(
            2048 * std::sin(2 * std::numbers::pi * sine->frequency * double(sine->frame) / 44100.0)));
        out[2 * i] = out[2 * i + 1] = v;
    }
    return frames * 4;
}

// Root mean square of the samples after the first ones, which are skipped. The start index counts
// samples, not frames, and must be smaller than the vector's size, or the divisor is zero or wraps
// around.
double Rms(const std::vector<std::int16_t>& samples, std::size_t from)
{
    double sum = 0;
    for (std::size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(samples.size() - from));
}

// Repeats the call until the wanted frames are there, because one call may give fewer. At the end
// of the stream or on an error the result is shortened to what arrived, so callers may get less
// than they asked for.
std::vector<std::int16_t> Read(HSTREAM stream, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2);
    std::size_t done = 0;
    while (done < out.size()) {
        const DWORD n
            = BASS_ChannelGetData(stream, out.data() + done, static_cast<DWORD>((out.size() - done) * 2));
        if (n == 0 || n == ~DWORD {0})
            break;
        done += n / 2;
    }
    out.resize(done);
    return out;
}

// Centre in hertz and bandwidth in semitones, in the units of BASS_DX8_PARAMEQ.
struct Band {
    float centre;
    float bandwidth;
};

// The audio decks' ten bands.
const Band kBands[] = {{80, 8},   {160, 4},  {300, 4},   {600, 4},   {1000, 5},
                       {3000, 6}, {6000, 5}, {10000, 4}, {12000, 3}, {14000, 3}};

TEST(Equalizer, GainAtEachBandsCentreIsTheSetting)
{
    for (const Band& band : kBands) {
        for (const float gain : {-12.0f, 6.0f, 15.0f}) {
            SCOPED_TRACE(testing::Message() << band.centre << " Hz " << gain << " dB");
            // The stream keeps a pointer to this object, so it has to outlive the reads. A new one
            // for each band and gain also restarts the wave and the filter from rest.
            Sine sine {band.centre};
            const HSTREAM stream = BASS_StreamCreate(44100, 2, BASS_STREAM_DECODE, SineProc, &sine);
            const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_DX8_PARAMEQ, 1);
            ASSERT_NE(fx, 0u);
            const BASS_DX8_PARAMEQ params {band.centre, band.bandwidth, gain};
            ASSERT_TRUE(BASS_FXSetParameters(fx, &params));
            BASS_DX8_PARAMEQ back {};
            ASSERT_TRUE(BASS_FXGetParameters(fx, &back));
            EXPECT_EQ(back.fGain, gain);
            // One second of sound is 88,200 samples. Leaving out the first 8820 skips a tenth of a
            // second; at +6 dB the rest should have an RMS of about 2890, against 1448 at the
            // input.
            const std::vector<std::int16_t> out = Read(stream, 44100);
            // Past the filter's settling time, against the input's RMS (2048 / sqrt 2).
            const double db = 20 * std::log10(Rms(out, 8820) / (2048 / std::numbers::sqrt2));
            EXPECT_NEAR(db, gain, 0.5);
            BASS_StreamFree(stream);
        }
    }
}

TEST(Equalizer, RemovedEffectLeavesTheSoundAlone)
{
    Sine sine {1000};
    const HSTREAM stream = BASS_StreamCreate(44100, 2, BASS_STREAM_DECODE, SineProc, &sine);
    const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_DX8_PARAMEQ, 0);
    // The cut sits exactly on the sine's frequency. Were it still active, the RMS would fall from
    // 1448 to about 258, far outside the tolerance of 2 at the end.
    const BASS_DX8_PARAMEQ params {1000, 12, -15};
    ASSERT_TRUE(BASS_FXSetParameters(fx, &params));
    ASSERT_TRUE(BASS_ChannelRemoveFX(stream, fx));
    // Removal ends the handle's life, so later use reports a bad handle instead of being ignored.
    EXPECT_FALSE(BASS_FXSetParameters(fx, &params));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelSetFX(stream, 3, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
    const std::vector<std::int16_t> out = Read(stream, 4410);
    EXPECT_NEAR(Rms(out, 0), 2048 / std::numbers::sqrt2, 2.0);
}

// DSP procedures change the sound in place, higher priority first.
struct Trace {
    // Marks left by the procedures in the order they ran; each mark equals the priority that its
    // procedure is given below.
    std::vector<int> order;
};

// Length is in bytes, hence half as many 16-bit samples.
void Halve(HDSP, DWORD, void* buffer, DWORD length, void* user)
{
    static_cast<Trace*>(user)->order.push_back(1);
    auto* s = static_cast<std::int16_t*>(buffer);
    for (DWORD i = 0; i < length / 2; ++i)
        s[i] = static_cast<std::int16_t>(s[i] / 2);
}

void Offset(HDSP, DWORD, void* buffer, DWORD length, void* user)
{
    static_cast<Trace*>(user)->order.push_back(2);
    auto* s = static_cast<std::int16_t*>(buffer);
    for (DWORD i = 0; i < length / 2; ++i)
        s[i] = static_cast<std::int16_t>(s[i] + 100);
}

// The two procedures give different results in different orders, so the sound itself proves the
// order: adding 100 and then halving turns silence into 50, while the reverse would give 100.
TEST(Dsp, ProceduresRunByPriorityOnTheSound)
{
    Sine sine {0};  // silence
    Trace trace;
    const HSTREAM stream = BASS_StreamCreate(44100, 2, BASS_STREAM_DECODE, SineProc, &sine);
    const HDSP low = BASS_ChannelSetDSP(stream, Halve, &trace, 1);
    // Added second but with the higher priority, so a run in order of creation would fail the
    // test.
    const HDSP high = BASS_ChannelSetDSP(stream, Offset, &trace, 2);
    ASSERT_NE(low, 0u);
    ASSERT_NE(high, 0u);
    // Eight bytes, two stereo frames.
    std::int16_t out[4];
    ASSERT_EQ(BASS_ChannelGetData(stream, out, sizeof out), sizeof out);
    EXPECT_EQ(out[0], 50);  // (0 + 100) / 2
    EXPECT_EQ(trace.order, (std::vector<int> {2, 1}));
    // The level is taken after the procedures have run, with the left channel in the low 16 bits
    // and the right in the high 16.
    EXPECT_EQ(BASS_ChannelGetLevel(stream), 50u | 50u << 16);
    ASSERT_TRUE(BASS_ChannelRemoveDSP(stream, high));
    ASSERT_EQ(BASS_ChannelGetData(stream, out, sizeof out), sizeof out);
    // With only the halving left, silence stays silence.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(BASS_ChannelGetLevel(stream), 0u);
}

// Writes a tone of the given number of frames and opens it for decoding only, as the tempo and
// reverse stages need for their source.
HSTREAM OpenDecoder(const char* name, int frames)
{
    const QByteArray file = zv::test::WriteToneWav(name, frames).toUtf8();
    return BASS_StreamCreateFile(false, file.constData(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
}

TEST(Tempo, PlusHundredPercentHalvesTheLength)
{
    const HSTREAM source = OpenDecoder("tempo.wav", 441000);
    const HSTREAM tempo = BASS_FX_TempoCreate(source, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    ASSERT_NE(tempo, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_FX_TempoGetSource(tempo), source);
    ASSERT_TRUE(BASS_FX_TempoSetOption(tempo, BASS_FX_TEMPO_OPTION_USE_QUICKALGO, 1));
    ASSERT_TRUE(BASS_FX_TempoSet(tempo, 100.0f, 0, -100.0f));
    const std::size_t frames = zv::test::DecodeAll(tempo).size() / 4;
    // Ten seconds at double speed are 220,500 frames; one per cent either way is allowed, since
    // changing the tempo does not give an exact frame count.
    EXPECT_NEAR(double(frames), 220500.0, 2205.0);
    // Positions and the length are the source's.
    EXPECT_EQ(BASS_ChannelGetLength(tempo), 441000u * 4);
    // All of the source has been consumed, so the position is its end, although only half as many
    // frames came out.
    EXPECT_EQ(BASS_ChannelGetPosition(tempo), 441000u * 4);
    // Seeking the stage moves its source, to the source's own halfway point.
    ASSERT_TRUE(BASS_ChannelSetPosition(tempo, 220500 * 4));
    EXPECT_EQ(BASS_ChannelGetPosition(source), 220500u * 4);
    // The free-source flag frees the source with the stage.
    ASSERT_TRUE(BASS_StreamFree(tempo));
    // A second free fails because the handle went with the stage.
    EXPECT_FALSE(BASS_StreamFree(source));
}

TEST(Tempo, SourceMustBeADecodeOnlyChannel)
{
    // No channel has this handle, so each stage must answer with an error rather than create
    // something without a source.
    EXPECT_EQ(BASS_FX_TempoCreate(12345, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_FX_TempoSet(12345, 10, 0, -100));
    EXPECT_EQ(BASS_FX_ReverseCreate(12345, 2.0f, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST(Reverse, GivesTheSourceBackwardsBlockByBlock)
{
    const int frames = 44100 * 5 + 123;  // blocks of 2 s and a short first block
    const HSTREAM forward = OpenDecoder("reverse.wav", frames);
    const std::vector<std::uint8_t> ahead = zv::test::DecodeAll(forward);
    ASSERT_EQ(ahead.size(), std::size_t(frames) * 4);

    const HSTREAM source = OpenDecoder("reverse2.wav", frames);
    const HSTREAM reverse = BASS_FX_ReverseCreate(source, 2.0f, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    ASSERT_NE(reverse, 0u) << BASS_ErrorGetCode();
    // The reverse stage starts at the end of its source, and its position runs down to 0 as it is
    // read.
    EXPECT_EQ(BASS_ChannelGetPosition(reverse), std::size_t(frames) * 4);
    const std::vector<std::uint8_t> back = zv::test::DecodeAll(reverse);
    ASSERT_EQ(back.size(), ahead.size());
    // Output frame f must equal source frame frames - 1 - f; for f = 0 that is the last one. Whole
    // 4-byte frames are compared, because the left and right samples keep their order within a
    // frame.
    for (std::size_t f = 0; f < std::size_t(frames); ++f) {
        ASSERT_TRUE(std::equal(back.begin() + std::ptrdiff_t(f * 4), back.begin() + std::ptrdiff_t(f * 4 + 4),
                               ahead.end() - std::ptrdiff_t((f + 1) * 4)))
            << f;
    }
    EXPECT_EQ(BASS_ChannelGetPosition(reverse), 0u);
    // From a position, backwards from there.
    ASSERT_TRUE(BASS_ChannelSetPosition(reverse, 1000 * 4));
    // Room for two frames. From position 1000 the first one out is frame 999, the one just before
    // the position, and then 998.
    std::vector<std::uint8_t> some(8);
    ASSERT_EQ(BASS_ChannelGetData(reverse, some.data(), 8), 8u);
    EXPECT_TRUE(std::equal(some.begin(), some.begin() + 4, ahead.begin() + 999 * 4));
    EXPECT_TRUE(std::equal(some.begin() + 4, some.end(), ahead.begin() + 998 * 4));
}

TEST(TempoOverReverse, ScanningBackwardsChainsBothStages)
{
    const HSTREAM source = OpenDecoder("scan.wav", 44100 * 3);
    const HSTREAM reverse = BASS_FX_ReverseCreate(source, 2.0f, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    const HSTREAM tempo = BASS_FX_TempoCreate(reverse, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
    ASSERT_NE(tempo, 0u);
    ASSERT_TRUE(BASS_FX_TempoSet(tempo, 200.0f, 0, -100.0f));
    const std::size_t frames = zv::test::DecodeAll(tempo).size() / 4;
    // Three seconds at three times the speed make one second, here with two per cent allowed.
    EXPECT_NEAR(double(frames), 44100.0, 441.0 * 2);
    // Freeing the outer stage takes the whole chain along, so both inner handles are already gone.
    ASSERT_TRUE(BASS_StreamFree(tempo));
    EXPECT_FALSE(BASS_StreamFree(reverse));
    EXPECT_FALSE(BASS_StreamFree(source));
}

}  // namespace
