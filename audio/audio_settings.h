#pragma once

// The engine's settings in the section "AudioManager" of the settings store, with the theater's
// defaults and limits. The theater window loads them after creating the engine (and saves
// the same keys). "SilentOutput" (default false) makes the engine play on the silent device 0
// without trying the sound card; it is read before the engine starts.

class TAudioManager;
class TkxIniFile;

// "BufferSize" (1500) and "SilentOutput"; sets gSilentOutput. Returns the buffer length.
int LoadAudioOutputSettings(TkxIniFile& settings);
// Every other key, into the engine.
void LoadAudioManagerSettings(TkxIniFile& settings, TAudioManager& engine);
