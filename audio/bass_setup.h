#pragma once

// Starting the sound library for the engine, and its add-ons.

#include <atomic>

#include "platform/win/win_types.h"

// When set, the engine plays on device 0 (silence at real-time pace) without trying the
// sound card; the "AudioManager" setting "SilentOutput" sets it before the engine starts.
extern std::atomic<bool> gSilentOutput;

// Opens the default output (device 1) at 44100 Hz, the card itself at the first play; when
// that fails (no sound card) it says so once (in the log and on the standard error) and plays
// on device 0, so positions, syncs and fades still run. A library that
// its host has started already is used as it is. Then: output buffer bufferMs (200..5000),
// no update thread of the library's own (the engine updates it), and the add-ons. False
// with the error line "Failed to initialize BASS library" when no device opens.
bool InitBass(win::HWND window, int bufferMs);
// Stops the output when the library was started here.
void StopBassOutput();
void FreeBassPlugins();
