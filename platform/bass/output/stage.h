#pragma once

// Shared ground of the tempo and reverse stages: a channel that reads another, decode-only
// channel (its source) and may free it with itself.

#include "platform/bass/decode/channel.h"

namespace bass::detail {

class Stage : public Channel {
public:
    Stage(ChannelPtr source, DWORD flags, DWORD type, bool freeSource)
        : Channel(source->Format(), flags, type), source_(std::move(source)), freeSource_(freeSource)
    {}

    std::optional<QWORD> Length() const override { return source_->Length(); }
    DWORD SourceChannel() const override { return source_->Handle(); }
    DWORD OwnedSource() const override { return freeSource_ ? source_->Handle() : 0; }

protected:
    // Reads the source, running its syncs on this thread as a read of it would.
    DWORD ReadFromSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& failed)
    {
        std::vector<DueSync> due;
        const DWORD n = source_->ReadData(buffer, length, ended, &due, &failed);
        RunSyncs(due);
        return n;
    }

    const ChannelPtr source_;

private:
    const bool freeSource_;
};

// The source for a new stage: a decode-only channel; nullptr with the error code set.
ChannelPtr StageSource(DWORD handle);

}  // namespace bass::detail
