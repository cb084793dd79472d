#pragma once

// A channel: a source of PCM (file decoder, stream procedure, tempo or reverse stage) with
// its DSP and effect chain, its syncs and its attributes, and, unless it is decode-only,
// its playback state. Channels are shared (std::shared_ptr): a call that uses one keeps it
// alive while a free from another thread removes its handle.
//
// The data path (ReadData, SetPosition, PreDecode) is serialised by the channel's data lock;
// effects and syncs have locks of their own, held for list changes only; callbacks run with
// none of them held except the data lock for DSP procedures.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/decode/decoder.h"

namespace bass::detail {

class Equalizer;
class Playback;

// A sync callback due to run, collected under the locks and run after them.
struct DueSync {
    SYNCPROC* proc = nullptr;
    HSYNC handle = 0;
    DWORD channel = 0;
    void* user = nullptr;
};

class Channel {
public:
    Channel(PcmFormat format, DWORD flags, DWORD type);
    virtual ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    DWORD Handle() const { return handle_; }
    void SetHandle(DWORD handle) { handle_ = handle; }
    const PcmFormat& Format() const { return format_; }
    DWORD Flags() const { return flags_.load(); }
    void SetAutoFree(bool on);
    bool IsDecode() const { return (flags_.load() & BASS_STREAM_DECODE) != 0; }
    DWORD Type() const { return type_; }
    virtual DWORD SourceBits() const { return 0; }
    // Channels that this one frees with itself (a stage's source with BASS_FX_FREESOURCE).
    virtual DWORD OwnedSource() const { return 0; }
    // The channel a stage reads (0 for none).
    virtual DWORD SourceChannel() const { return 0; }

    // Length in bytes, when the channel has one.
    virtual std::optional<QWORD> Length() const { return std::nullopt; }
    // Position of the next byte ReadData hands out.
    QWORD Position();
    // Moves the data path; false when the channel cannot seek there.
    bool SetPosition(QWORD pos);
    // True when a restart means "from the beginning" (file-like channels); procedure
    // streams only drop their buffered sound.
    virtual bool Rewinds() const { return true; }

    // Reads up to length bytes (whole frames) through the DSP and effect chain. ended is
    // true when no sound follows. Syncs crossed on a decode-only channel are appended to due.
    // failed is set when the source turned out damaged before giving anything.
    DWORD ReadData(std::uint8_t* buffer, DWORD length, bool& ended, std::vector<DueSync>* due,
                   bool* failed = nullptr);
    // Decodes up to bytes ahead of the position; false when the source fails.
    bool PreDecode(DWORD bytes);
    // Lock-free: true once the data path handed out its last bytes.
    bool Ended() const { return endedFlag_.load(); }
    // Lets a procedure's stream that ended run again (its procedure is asked once more).
    void Rearm();

    // Peak levels of the last data read (left in the low word, right in the high word).
    DWORD Level() const { return level_.load(); }

    // Effects and DSP.
    DWORD AddDsp(DSPPROC* proc, void* user, int priority, DWORD handle);
    DWORD AddEqualizer(int priority, DWORD handle);
    bool RemoveEffect(DWORD handle);
    bool HasEffect(DWORD handle);
    bool SetEqualizerParameters(DWORD handle, const BASS_DX8_PARAMEQ& params);
    bool GetEqualizerParameters(DWORD handle, BASS_DX8_PARAMEQ& params);

    // Syncs.
    void AddSync(HSYNC handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
    bool RemoveSync(HSYNC handle);
    // Syncs of type at positions crossed moving from `from` to `to` (position syncs), or the
    // end syncs (type BASS_SYNC_END).
    void CollectSyncs(DWORD type, QWORD from, QWORD to, std::vector<DueSync>& due);

    // Attributes as set: playback rate (Hz), volume 0..100, pan -100..100. Decode-only
    // channels keep them; playing channels apply them in the mixer.
    struct Attributes {
        float freq = 0;
        float volume = 100;
        float pan = 0;
    };
    Attributes StoredAttributes() const;
    void StoreAttributes(const Attributes& attributes);

    // Playback state of a channel that can be played; nullptr for decode-only channels.
    Playback* GetPlayback() { return playback_.get(); }
    void CreatePlayback(DWORD bufferBytes);

protected:
    // Raw PCM of the source (before effects): up to length bytes in whole frames; ended
    // true after the last bytes. Called with the data lock held.
    virtual DWORD ReadSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& failed) = 0;
    // Moves the source; called with the data lock held.
    virtual bool SeekSource(QWORD pos) = 0;
    // Position of the source after bytes were handed out in total since the last seek to
    // base; channels whose positions are not their output bytes override it.
    virtual QWORD SourcePosition(QWORD base, QWORD delivered) { return base + delivered; }
    // Whether ReadSource is asked again until length is filled (decoders) or once (procedures).
    virtual bool FillsWhole() const { return true; }

private:
    struct Effect;
    struct Sync {
        HSYNC handle;
        DWORD type;
        QWORD param;
        SYNCPROC* proc;
        void* user;
    };

    void ApplyEffects(std::uint8_t* buffer, DWORD length);
    void MeasureLevel(const std::uint8_t* buffer, DWORD length);
    void StoreLevel(std::uint32_t left, std::uint32_t right);

    DWORD handle_ = 0;
    const PcmFormat format_;
    std::atomic<DWORD> flags_;
    const DWORD type_;

    std::recursive_mutex dataMutex_;
    QWORD base_ = 0;  // position of the last seek
    QWORD delivered_ = 0;  // bytes handed out since
    bool ended_ = false;
    bool endReported_ = false;
    std::atomic<bool> endedFlag_ {false};
    std::vector<std::uint8_t> ahead_;  // decoded ahead by PreDecode
    std::size_t aheadUsed_ = 0;

    std::recursive_mutex effectsMutex_;
    std::vector<std::unique_ptr<Effect>> effects_;

    std::mutex syncMutex_;
    std::vector<Sync> syncs_;

    mutable std::mutex attributesMutex_;
    Attributes attributes_;

    std::atomic<DWORD> level_ {0};
    std::unique_ptr<Playback> playback_;
};

using ChannelPtr = std::shared_ptr<Channel>;

// Runs collected syncs, with no lock held.
void RunSyncs(const std::vector<DueSync>& due);

}  // namespace bass::detail
