#include "audio/heard_map.h"

#include <algorithm>

using namespace bass;

void THeardMap::Reset(DWORD output)
{
    output_ = output;
    written_ = 0;
    count_ = 0;
}

void THeardMap::Add(DWORD decoder, QWORD decoderPos, DWORD bytes)
{
    // Nothing handed over still says where the decoder stands (a seek to its very end).
    const bool continues = count_ > 0 && [&] {
        const Stretch& last = stretches_[(first_ + count_ - 1) % kStretches];
        return last.decoder == decoder && last.position + (written_ - last.output) == decoderPos;
    }();
    if (!continues) {
        if (count_ == kStretches) {
            first_ = (first_ + 1) % kStretches;
            --count_;
        }
        stretches_[(first_ + count_) % kStretches] = {decoder, written_, decoderPos};
        ++count_;
    }
    written_ += bytes;
}

THeardMap::Heard THeardMap::At(QWORD played) const
{
    if (count_ == 0)
        return {};
    played = std::min(played, written_);
    // The newest stretch that starts at or before played; an older one than the map keeps
    // is read as the oldest kept.
    std::size_t index = 0;
    for (std::size_t i = 1; i < count_; ++i) {
        if (stretches_[(first_ + i) % kStretches].output <= played)
            index = i;
    }
    const Stretch& s = stretches_[(first_ + index) % kStretches];
    return {s.decoder, s.position + (played > s.output ? played - s.output : 0)};
}
