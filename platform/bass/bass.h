#pragma once

// The sound library the audio engine and the tag library's audio probes call: streams that
// decode audio files (or pull sound from a stream procedure) into 16-bit interleaved PCM
// (8-bit for 8-bit sources) at the source's own rate and channel count, playback of those
// streams through one output device, positions in bytes, attributes and slides, position
// and end syncs, DSP callbacks and the parametric equalizer effect.
//
// Threads: every call may be made from any thread. Sync, DSP and stream procedures run on
// the thread that moves the channel on: for decode-only channels the caller of
// BASS_ChannelGetData; for playing channels the thread that fills playback buffers
// (BASS_Update, BASS_ChannelPlay, BASS_ChannelPreBuf, or the layer's own update thread
// when the update period is not 0) for stream and DSP procedures, and the layer's sync
// thread for syncs, which fire when the sound at their position is played. The sound
// device's thread never runs a callback and never waits for a lock a caller may hold.
//
// Failures return 0 / false / -1 as each call says; BASS_ErrorGetCode tells why (per thread).

#include <cstdint>

namespace bass {

using DWORD = std::uint32_t;
using QWORD = std::uint64_t;
using BOOL = bool;
using HSTREAM = DWORD;
using HSYNC = DWORD;
using HDSP = DWORD;
using HFX = DWORD;
using HPLUGIN = DWORD;

// Error codes of BASS_ErrorGetCode.
enum : int {
    BASS_OK = 0,
    BASS_ERROR_MEM = 1,  // out of memory
    BASS_ERROR_FILEOPEN = 2,  // the file could not be opened
    BASS_ERROR_DRIVER = 3,  // the output device could not be started
    BASS_ERROR_HANDLE = 5,  // not a valid handle
    BASS_ERROR_FORMAT = 6,  // unsupported sample format
    BASS_ERROR_POSITION = 7,  // position outside the stream
    BASS_ERROR_INIT = 8,  // BASS_Init has not succeeded
    BASS_ERROR_ALREADY = 14,  // already initialised
    BASS_ERROR_ILLTYPE = 19,  // illegal type
    BASS_ERROR_ILLPARAM = 20,  // illegal parameter
    BASS_ERROR_DEVICE = 23,  // no such device
    BASS_ERROR_NOTAVAIL = 37,  // not available on this channel
    BASS_ERROR_DECODE = 38,  // the channel is (not) a decoding channel
    BASS_ERROR_TIMEOUT = 40,  // the file took too long to open
    BASS_ERROR_FILEFORM = 41,  // not an audio file, or a damaged one
    BASS_ERROR_ENDED = 45,  // the channel has ended
    BASS_ERROR_UNKNOWN = -1,
};

// BASS_Init devices.
constexpr int BASS_DEVICE_NOSOUND = 0;  // plays every channel in silence at real-time pace
constexpr int BASS_DEVICE_DEFAULT = -1;  // the system's default output; 1 means the same

// BASS_SetConfig / BASS_GetConfig options.
constexpr DWORD BASS_CONFIG_BUFFER = 0;  // playback buffer length in ms, 10..5000 (default 500)
constexpr DWORD BASS_CONFIG_UPDATEPERIOD = 1;  // ms between the layer's own buffer updates; 0 = none

// Sample and stream flags.
constexpr DWORD BASS_SAMPLE_8BITS = 1;  // channel flag: 8-bit unsigned samples
constexpr DWORD BASS_STREAM_PRESCAN = 0x20000;  // scan the whole file (lengths are always exact here)
constexpr DWORD BASS_STREAM_AUTOFREE = 0x40000;  // free the stream when it ends or is stopped
constexpr DWORD BASS_STREAM_DECODE = 0x200000;  // decode only: read with BASS_ChannelGetData, never played
constexpr DWORD BASS_UNICODE = 0x80000000u;  // the file name is UTF-16 (char16_t), else UTF-8

// The end flag a stream procedure adds to its byte count when no more sound follows.
constexpr DWORD BASS_STREAMPROC_END = 0x80000000u;

// BASS_ChannelIsActive results.
constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;  // playing, but the stream has no sound ready
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

// Sync types.
constexpr DWORD BASS_SYNC_POS = 0;  // fires when the position (bytes) given as parameter is reached
constexpr DWORD BASS_SYNC_END = 2;  // fires when the channel ends

// Effect types.
constexpr DWORD BASS_FX_DX8_PARAMEQ = 7;  // one peaking band, parameters BASS_DX8_PARAMEQ

// Stream types reported in BASS_CHANNELINFO::ctype.
constexpr DWORD BASS_CTYPE_STREAM = 0x10000;  // a stream procedure's stream
constexpr DWORD BASS_CTYPE_STREAM_OGG = 0x10002;
constexpr DWORD BASS_CTYPE_STREAM_MP3 = 0x10005;
constexpr DWORD BASS_CTYPE_STREAM_WAV = 0x40001;
constexpr DWORD BASS_CTYPE_STREAM_FLAC = 0x10900;
constexpr DWORD BASS_CTYPE_STREAM_AAC = 0x10b00;  // AAC, M4A and ALAC
constexpr DWORD BASS_CTYPE_STREAM_WMA = 0x10300;
constexpr DWORD BASS_CTYPE_STREAM_AC3 = 0x11000;
constexpr DWORD BASS_CTYPE_STREAM_TEMPO = 0x1f200;
constexpr DWORD BASS_CTYPE_STREAM_REVERSE = 0x1f201;

struct BASS_INFO {
    DWORD freq = 0;  // output rate of the device
    DWORD latency = 0;  // ms from a sample's mixing to its sound (0 for device 0)
    DWORD speakers = 0;  // output channels of the device
    DWORD dsver = 0;  // effect generation: 8 and above means BASS_FX_DX8_PARAMEQ works
};

// Laid out as three leading 32-bit fields (rate, channels, flags) in 24 bytes, which is
// how the audio probes zero and read it.
struct BASS_CHANNELINFO {
    DWORD freq = 0;
    DWORD chans = 0;
    DWORD flags = 0;
    DWORD ctype = 0;
    DWORD origres = 0;  // bits per sample of the source, 0 when unknown
    DWORD reserved = 0;
};
static_assert(sizeof(BASS_CHANNELINFO) == 24);

struct BASS_DX8_PARAMEQ {
    float fCenter;  // Hz, 80..16000 (and below half the channel's rate)
    float fBandwidth;  // semitones, 1..36
    float fGain;  // dB, -15..15
};

using STREAMPROC = DWORD(HSTREAM handle, void* buffer, DWORD length, void* user);
using SYNCPROC = void(HSYNC handle, DWORD channel, DWORD data, void* user);
using DSPPROC = void(HDSP handle, DWORD channel, void* buffer, DWORD length, void* user);

// --- Set-up ----------------------------------------------------------------------------
// device: 0 no sound, -1 or 1 the default output, n >= 2 the (n-1)-th output device.
// freq: output rate (0 = 44100). win and dsguid are accepted and unused. A sound card is
// opened when the first channel plays, not here: a program that starts plays nothing yet, and
// the card's libraries and probe would delay its first window. A card that cannot be opened
// then leaves the device playing in silence at real-time pace, as device 0 does.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, void* win, const void* dsguid);
// This layer's own: called (on the thread that plays) each time a card that BASS_Init was
// given cannot be opened and the device plays in silence instead. Set before BASS_Init.
void SetSilentFallbackNotice(void (*notice)());
// Stops every channel, frees every stream and closes the device (tests and tools).
BOOL BASS_Free();
BOOL BASS_SetConfig(DWORD option, DWORD value);
DWORD BASS_GetConfig(DWORD option);  // -1 for an unknown option
BOOL BASS_GetInfo(BASS_INFO* info);
// Fills the playback buffers of every playing channel (runs their stream procedures); a fill
// another thread is making is waited for, so every buffer is full when it returns.
BOOL BASS_Update();
// Stops the output: playing channels stay playing and no sound is consumed until a
// channel is played again.
BOOL BASS_Stop();
int BASS_ErrorGetCode();
// Every format is built in; add-ons load as always-available no-ops (a non-zero handle).
HPLUGIN BASS_PluginLoad(const char* file, DWORD flags);
BOOL BASS_PluginFree(HPLUGIN handle);

// --- Streams ---------------------------------------------------------------------------
// Decodes MP3, Ogg Vorbis, WMA, FLAC, AAC/M4A/ALAC, AC-3 and WAV files. mem must be false
// and offset and length 0 (the whole file); file is UTF-16 with BASS_UNICODE (a byte of the
// name that is not valid UTF-8 as platform/files/file_name_bytes.h keeps it), else the file
// system's bytes of the path.
// Encoder delay and padding are removed, so the stream holds exactly the encoded sound.
HSTREAM BASS_StreamCreateFile(BOOL mem, const void* file, QWORD offset, QWORD length, DWORD flags);
// Not of BASS: the same over a descriptor already open on the regular file `file` (a tag
// reader's), so that a length probe does not open the file again. A plain PCM WAV is read
// through a duplicate of the descriptor; other formats are opened by name. The descriptor
// stays the caller's.
HSTREAM BASS_StreamCreateFileHandle(int fd, const void* file, DWORD flags);
// A stream that pulls its sound from proc (freq Hz, chans channels, 16-bit or 8-bit with
// BASS_SAMPLE_8BITS). proc returns the bytes written, 0 for none yet (the stream stalls),
// plus BASS_STREAMPROC_END after its last bytes.
HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user);
BOOL BASS_StreamFree(HSTREAM handle);

// --- Control and state -----------------------------------------------------------------
// restart: a file stream starts again from its beginning, a procedure's stream drops its
// buffered sound. A decode-only channel cannot be played.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
BOOL BASS_ChannelPause(DWORD handle);
BOOL BASS_ChannelStop(DWORD handle);
DWORD BASS_ChannelIsActive(DWORD handle);
// Fills a playing channel's buffer ahead of play; on a decode-only channel decodes ahead
// (up to length ms) and succeeds unless the decoder fails.
BOOL BASS_ChannelPreBuf(DWORD handle, DWORD length);
// Changes the flags that can change (BASS_STREAM_AUTOFREE).
BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags);
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info);

// --- Positions and data ----------------------------------------------------------------
// Exact length in bytes; -1 when the channel has no length (a procedure's stream).
QWORD BASS_ChannelGetLength(DWORD handle);
// A playing channel's position is that of the sound being played; a decode-only
// channel's is that of the next byte BASS_ChannelGetData returns.
QWORD BASS_ChannelGetPosition(DWORD handle);
BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos);
double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos);
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos);  // rounded down to whole frames
// Decode-only channels: up to length bytes (whole frames); 0 at the end; -1 on failure.
DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length);
// Peak levels of the sound last played (or decoded): left in the low word, right in the
// high word, 0..32768; -1 on failure.
DWORD BASS_ChannelGetLevel(DWORD handle);

// --- Attributes ------------------------------------------------------------------------
// freq: playback rate in Hz (0 = the stream's own, -1 = unchanged); volume 0..100
// (-1 = unchanged); pan -100..100 (-101 = unchanged).
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
BOOL BASS_ChannelGetAttributes(DWORD handle, DWORD* freq, DWORD* volume, int* pan);
// Slides the attributes over time ms, sample by sample; volume -2 slides to silence and
// stops the channel at the slide's end.
BOOL BASS_ChannelSlideAttributes(DWORD handle, int freq, int volume, int pan, DWORD time);

// --- Syncs, DSP and effects ------------------------------------------------------------
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
BOOL BASS_ChannelRemoveSync(DWORD handle, HSYNC sync);
// proc changes the channel's sound in place; higher priorities run first.
HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority);
BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp);
HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority);
BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx);
BOOL BASS_FXSetParameters(HFX handle, const void* params);
BOOL BASS_FXGetParameters(HFX handle, void* params);

}  // namespace bass
