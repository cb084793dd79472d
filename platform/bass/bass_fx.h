#pragma once

// Tempo and reverse stages over a decode-only channel (the scanning of the audio decks).
// Both are channels like any other: decode-only with BASS_STREAM_DECODE, else playable.
// Positions, lengths and position syncs of a stage are in bytes of its source, so a
// position read from a stage can be given back to the source and the other way round.

#include "platform/bass/bass.h"

namespace bass {

constexpr DWORD BASS_FX_FREESOURCE = 0x10000;  // the stage frees its source channel with itself

// BASS_FX_TempoSetOption options.
constexpr DWORD BASS_FX_TEMPO_OPTION_USE_QUICKALGO = 2;  // value 1: quicker, slightly coarser stretching

// A stage that plays source (a decode-only channel) faster or slower without changing its
// pitch. Flags: BASS_STREAM_DECODE, BASS_STREAM_AUTOFREE, BASS_FX_FREESOURCE. Fails with
// BASS_ERROR_NOTAVAIL when the system's SoundTouch cannot be loaded (said once in the log).
HSTREAM BASS_FX_TempoCreate(DWORD source, DWORD flags);
// tempo: change in percent (-95..5000, 0 = normal, 100 = twice as fast); samplerate: Hz of
// the sound after the stage, 0 = unchanged; pitch: semitones -60..60, -100 or below =
// unchanged.
BOOL BASS_FX_TempoSet(HSTREAM handle, float tempo, float samplerate, float pitch);
BOOL BASS_FX_TempoSetOption(HSTREAM handle, DWORD option, DWORD value);
DWORD BASS_FX_TempoGetSource(HSTREAM handle);  // 0 on failure

// A stage that plays source (a decode-only channel) backwards from its end, decoding it
// forwards in blocks of blockSeconds and handing out each block's frames in reverse order.
// Its position is the source position of the next frame it hands out, plus one frame.
HSTREAM BASS_FX_ReverseCreate(DWORD source, float blockSeconds, DWORD flags);

}  // namespace bass
