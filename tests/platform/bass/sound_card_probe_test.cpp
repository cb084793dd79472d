// Looking for a sound card leaves the standard error to the program: whatever ALSA and JACK
// find while PortAudio probes them (no card, no JACK server), they print nothing.

#include <gtest/gtest.h>

#include "platform/bass/bass.h"

namespace zv::test {
namespace {

// PortAudio probes once per process: this holds when the test runs in a process of its own
// (as CTest runs it); in a run of the whole binary an earlier test may have probed already.
TEST(SoundCardProbe, TheSoundLibrariesPrintNothing)
{
    ::testing::internal::CaptureStderr();
    const bool opened = bass::BASS_Init(bass::BASS_DEVICE_DEFAULT, 44100, 0, nullptr, nullptr);
    if (opened)
        bass::BASS_Free();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace zv::test
