// Looking for a sound card leaves the standard error to the program: whatever ALSA and JACK
// find while PortAudio probes them (no card, no JACK server), they print nothing. The card is
// looked for when the first channel plays.

#include <gtest/gtest.h>

#include "platform/bass/bass.h"

#include <cstring>

namespace zv::test {
namespace {

bass::DWORD Silence(bass::HSTREAM, void* buffer, bass::DWORD length, void*)
{
    std::memset(buffer, 0, length);
    return length;
}

// PortAudio probes once per process: this holds when the test runs in a process of its own
// (as CTest runs it); in a run of the whole binary an earlier test may have probed already.
TEST(SoundCardProbe, TheSoundLibrariesPrintNothing)
{
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(bass::BASS_Init(bass::BASS_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr));
    const bass::HSTREAM stream = bass::BASS_StreamCreate(44100, 2, 0, Silence, nullptr);
    ASSERT_NE(stream, 0u);
    EXPECT_TRUE(bass::BASS_ChannelPlay(stream, false));
    bass::BASS_Free();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zv::test
