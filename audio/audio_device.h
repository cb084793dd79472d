#pragma once

// A deck: plays one audio file at a time through the sound library. It builds the decode
// chain of a file, starts, stops and fades it, pre-opens the next file so that the change of
// songs is seamless, carries a 10-band equalizer and the automatic-gain stage, places the
// syncs that tell the engine when a file nears its end, and scans forwards or backwards.
//
// Two output modes: per-file (each file stream is played itself; cross-fades hold two
// streams for a moment) and single-buffer (one output stream keeps running from song to
// song, and its procedure MixStreamProc pulls from decode-only file streams, moving on to the
// queued one without a gap). That procedure reads about one output buffer ahead of what is
// heard: in single-buffer mode the end of a file, the move to the next one, the near end and
// the position all follow the sound played, not the sound read.
//
// Threads: the window thread calls every operation. The syncs run on the library's threads and
// MixStreamProc wherever the library mixes (the engine's update thread, or the window thread
// inside play and pre-buffer calls). The deck lock guards the decoders, the file stream, the
// queued stream and name and the current file name; it is held only for assignments, never
// around a call into the library. Open and queue requests also run under the engine's open
// lock (taken before the deck lock).

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "audio/auto_gain.h"
#include "audio/heard_map.h"
#include "platform/bass/bass.h"

class TAudioDevice {
public:
    // Deck states as GetState reports them.
    enum : int { kStopped = 0, kPlaying = 1, kPaused = 2, kStalled = 3 };

    // Bytes of the trim buffer: two seconds of 44.1 kHz 16-bit stereo.
    static constexpr std::uint32_t kTrimBufferBytes = 352800;

    // Zeroed state; single-buffer mode from the theater-mode flag; creates the output stream
    // (the library must be initialised for it).
    TAudioDevice();
    virtual ~TAudioDevice();
    TAudioDevice(const TAudioDevice&) = delete;
    TAudioDevice& operator=(const TAudioDevice&) = delete;

    virtual void Pause();
    virtual void Resume();
    // channel 0 = the file stream: fades it to silence, frees it at the end of the slide and
    // forgets it. Its end is not reported.
    virtual bool FadeOutAndStop(int fadeMs, bass::DWORD channel = 0);
    // channel 0 = the output channel (the deck's own stream is then forgotten). Stops at once.
    virtual bool StopChannel(bass::DWORD channel = 0);

    // Opens and starts a file; false for a missing file or one that cannot be opened. A failed
    // open stops and frees what was playing, so nothing plays without an owner.
    bool Open(const QString& fileName, bool paused, double startSeconds, bool fadeIn, int fadeMs, int volume);

    bass::DWORD GetOutputChannel() const;
    int GetState() const;
    bool IsStopped() const { return GetState() == kStopped; }
    // Length and position of the file heard (in single-buffer mode the one whose sound the
    // output plays now, not the one its procedure reads).
    int GetLengthSeconds() const;
    int GetPositionSeconds() const;
    double GetPositionExact() const;
    bool SeekSeconds(double seconds);
    // volume 0..100 on channel (0 = the output channel).
    void SetVolume(int volume, bass::DWORD channel = 0);
    void FadeOut(int fadeMs, bool removeEndSync);
    void SlideVolume(int fadeMs, int volume);

    // The next file: pre-opened, so the deck moves on to it without a gap.
    bool QueueFile(const QString& fileName);
    void ReopenQueued();
    void CancelQueued(bool freeStream);
    void PlaceFadeSync(int fadeMs);
    void RemoveFadeSync();

    void SetEqualizerEnabled(bool on);
    bool GetEqualizerEnabled() const;
    void SetEqualizerBand(int index, float gainDb);
    void ApplyEqualizer(bass::DWORD channel);
    void ClearEqualizer(bass::DWORD channel, bool remove);
    int GetDirectSoundVersion() const { return static_cast<int>(info_.dsver); }
    bool HasEqualizerEffects() const;

    void SetAutoGain(bool on);
    bool GetAutoGain() const { return autoGainOn_.load(); }
    void AddGainStage(bass::DWORD channel);
    void ApplyChannelEffects(bass::DWORD channel);

    bool GetSingleBuffer() const { return singleBuffer_.load(); }
    void SetSingleBuffer(bool on);
    void ChangeSingleBuffer(bool on, bool reopen);
    bool CreateOutputStream(bass::DWORD source, bool stopOld);
    void RebuildOutputStream();

    // (forward, false) starts or speeds up scanning; (false, true) ends it.
    void SetScan(bool forward, bool stop);
    bass::DWORD CreateDecodeStream(const QString& fileName, bass::DWORD flags);

    // True from the move to the queued stream until the engine has adopted the new song.
    bool IsSwitching() const { return switching_.load(); }
    void SetSwitching(bool on) { switching_.store(on); }
    QString GetCurrentFileName() const;
    QString GetQueuedFileName() const;
    bass::DWORD GetFileStream() const;
    // The stream the deck's reports speak of: the last one opened or moved on to, kept after
    // it ended. Items about other streams are stale.
    bool IsCurrentStream(bass::DWORD stream) const;

    // Sees every block the deck sends to its output in single-buffer mode (on the mixing
    // thread, with the output's format): the dump of the test player. Empty = none.
    using OutputTap
        = std::function<void(const bass::BASS_CHANNELINFO& format, const void* data, bass::DWORD bytes)>;
    void SetOutputTap(OutputTap tap);

    // The body of MixStreamProc.
    bass::DWORD MixStream(bass::DWORD handle, void* buffer, bass::DWORD length);

private:
    struct Band {
        bass::HFX effect = 0;
        bass::BASS_DX8_PARAMEQ parameters {};
    };

    void PlaceSyncs(bass::DWORD channel);
    void PlaceEndSync(bass::DWORD channel);
    void RemoveEndSync();
    // Makes the queued stream the playing one in place of `replaced`; false (the stream freed)
    // when an open replaced that file first.
    bool AdoptStream(bass::DWORD stream, bass::DWORD replaced);
    void HandleEndOfFile(bass::DWORD stream);
    // The move to the queued stream, announced at once (a new output stream starts with it).
    void NotifySwitched(bass::DWORD stream);
    // Takes the queued stream's name when stream is the queued stream, with the deck's open
    // count at that moment; false otherwise.
    bool TakeQueuedName(bass::DWORD stream, QString& name, std::uint32_t& opens);
    // Makes the move current, unless an open came since the move was taken (opens differs):
    // the opened file is then the deck's, and the move is not announced.
    void AnnounceSwitch(bass::DWORD stream, const QString& name, std::uint32_t opens);

    // Reports that wait until the output has played the byte they belong to.
    struct HeardReport {
        bass::HSYNC sync = 0;
        bass::DWORD output = 0;
        int kind = 0;  // kCheckEnded, kCheckSwitched or kCheckNearEnd
        bass::DWORD stream = 0;  // the stream the report speaks of
        bass::DWORD finished = 0;  // a decoder read to its end, freed once its end is heard
        QString name;  // of the stream moved on to
        std::uint32_t opens = 0;  // a move's: the deck's open count when it was taken
    };
    // On the mixing thread: reports once the output's byte at is played (at once when it is).
    void ReportWhenHeard(bass::DWORD output, bass::QWORD at, HeardReport report);
    // Takes the waiting report of sync out of the list; false when another took it.
    bool TakeHeardReport(bass::HSYNC sync, HeardReport& report);
    void Announce(const HeardReport& report);
    // Drops every waiting report and frees the decoders they held (an open or stop
    // replaces what the output plays).
    void CancelHeardReports();
    // A seek speaks of the file heard. When the procedure has read that file to its end and
    // the end is still to be heard, the end is taken back under the deck lock: the file is the
    // current decoder and the file stream again, the file it moved on to is queued again, and
    // the reports from that end on go into `dropped` for ReleaseTakenBack (outside the lock).
    void TakeBackHeardEnd(std::vector<HeardReport>& dropped);
    // Removes the dropped reports' syncs, frees what they held that the deck no longer uses
    // and puts the queued file back at its start.
    void ReleaseTakenBack(const std::vector<HeardReport>& dropped);
    // An end not heard yet becomes the move to the file queued after it; false when there is none.
    bool TurnEndIntoSwitch(bass::DWORD stream, const QString& name, std::uint32_t opens);
    // Bytes of the file heard (single-buffer mode, without a tempo stage); false when unknown.
    bool HeardBytes(bass::QWORD& bytes, bass::DWORD& format) const;
    static void HeardSyncProc(bass::HSYNC sync, bass::DWORD channel, bass::DWORD, void* user);
    TGainInfo* GainInfoFor(bass::DWORD channel);
    // fromMixer: on the mixing thread, which must not wait for the effects lock (the window
    // thread holds it across calls into the library); the equalizer is then left out when the
    // window is changing it at that moment.
    bool MakeOutputStream(bass::DWORD source, bool stopOld, bool fromMixer);
    void ApplyEffects(bass::DWORD channel, bool fromMixer);
    bool PlayingOrStalled() const;
    // Single-buffer mode: drops the output's buffered sound after the decoder moved; a paused
    // output stays paused.
    void DropBufferedSound(bass::DWORD output);
    // Mixing steps.
    bass::DWORD ReadTrimmed(bass::DWORD decoder, std::uint8_t* buffer, bass::DWORD length);
    void FillTrimBuffer(bass::DWORD decoder);
    bass::DWORD FinishDecoder(bass::DWORD decoder, bass::QWORD from, std::uint8_t* buffer, bass::DWORD n,
                              bass::DWORD length, bass::DWORD output, std::uint32_t seeks);
    // Reads a decoder for the output, noting what is read for the syncs it crosses.
    bass::DWORD ReadForOutput(bass::DWORD decoder, bass::QWORD from, bass::DWORD output, std::uint8_t* buffer,
                              bass::DWORD length, bool trimming);
    // Position of the next byte of decoder that goes to the output (the trim buffer's rest
    // not yet sent is not counted).
    bass::QWORD DeliveredPosition(bass::DWORD decoder) const;
    // Hands bytes of decoder, read from from on, to the output: the tap and the heard map.
    // seeks: the seek count when the read began; false (nothing handed over) when a seek came
    // since.
    bool Deliver(bass::DWORD output, bass::DWORD decoder, bass::QWORD from, const void* data,
                 bass::DWORD bytes, std::uint32_t seeks);
    // A seek came while this call read decoder: what it read is of before the seek, or was
    // read after it and would go with the sound the seek drops. Puts the decoder back where
    // the seek put it; returns 0, the bytes the call gives the output.
    bass::DWORD DropReadAcrossSeek(bass::DWORD decoder);

    static void EndSyncProc(bass::HSYNC, bass::DWORD channel, bass::DWORD, void* user);
    static void NearEndSyncProc(bass::HSYNC, bass::DWORD channel, bass::DWORD, void* user);
    static void TrimSyncProc(bass::HSYNC, bass::DWORD channel, bass::DWORD, void* user);
    static void FadeSyncProc(bass::HSYNC, bass::DWORD channel, bass::DWORD, void* user);

    std::atomic<bool> singleBuffer_ {false};
    TGainInfo outputGain_;  // mixing thread only
    bass::DWORD lastDecoderSeen_ = 0;  // mixing thread only

    mutable std::recursive_mutex lock_;  // the deck lock
    // Guarded by the deck lock.
    bass::DWORD outputStream_ = 0;
    bass::DWORD currentDecoder_ = 0;
    bass::DWORD queuedDecoder_ = 0;
    bass::DWORD fileStream_ = 0;
    bass::DWORD reportStream_ = 0;
    bass::DWORD queuedStream_ = 0;
    QString queuedName_;
    QString currentFileName_;
    // Counts the opens: a move to the queued file that the mixing or sync thread took before
    // an open must not make its file current after that open.
    std::uint32_t openCount_ = 0;
    bass::HSYNC endSync_ = 0;
    bass::DWORD endSyncStream_ = 0;
    bass::HSYNC fadeSync_ = 0;
    bass::DWORD fadeSyncStream_ = 0;
    OutputTap tap_;
    THeardMap heardMap_;
    std::vector<HeardReport> heardReports_;
    // Single-buffer seeks: while one drops the output's sound the procedure reads nothing;
    // each counts, so that a read begun before it is not handed over.
    bool seeking_ = false;
    std::uint32_t seekCount_ = 0;
    bass::DWORD seekDecoder_ = 0;
    bass::QWORD seekTarget_ = 0;

    // The read in progress on the mixing thread (decoder 0: none), so that a sync it crosses
    // knows where its byte lands in the output. Only the decoder is read elsewhere.
    struct OutputRead {
        std::atomic<bass::DWORD> decoder {0};
        bass::QWORD from = 0;  // decoder position of the read's first byte
        bass::DWORD output = 0;
        bass::QWORD at = 0;  // output position it goes to
    };
    OutputRead reading_;

    std::array<TGainInfo, 3> fileGain_ {};
    std::array<bass::DWORD, 3> fileGainChannel_ {};
    int fileGainIndex_ = 0;

    // Guards the equalizer and the per-file gain stage.
    mutable std::recursive_mutex effectsLock_;
    bass::DWORD equalizerChannel_ = 0;
    bool equalizerOn_ = false;
    std::array<Band, 10> bands_ {};
    bass::BASS_INFO info_ {};

    std::atomic<bool> autoGainOn_ {false};
    bass::HDSP gainDsp_ = 0;

    // The trim buffer and its read state belong to the mixing thread; the bytes left are read
    // for positions.
    std::array<std::uint8_t, kTrimBufferBytes> trim_ {};
    const std::uint8_t* trimRead_ = nullptr;
    std::atomic<std::uint32_t> trimLeft_ {0};
    std::atomic<bool> trimArmed_ {false};
    std::uint32_t trimSeeks_ = 0;  // the seek count the trim buffer's content belongs to

    bool tempoOn_ = false;
    bool reverseOn_ = false;
    bass::DWORD tempoStage_ = 0;
    std::int64_t scanStart_ = 0;
    int scanTempo_ = 0;

    std::atomic<bool> switching_ {false};
};

// The stream procedure of every deck's output stream; user is the deck.
bass::DWORD MixStreamProc(bass::HSTREAM handle, void* buffer, bass::DWORD length, void* user);

// The two formats differ in rate, channel count or the 8-bit flag (false when either cannot be read).
bool SameSampleFormat(bass::DWORD a, bass::DWORD b);
