#pragma once

// Where the sound of a deck's single-buffer output came from. The output procedure reads its
// decoders about one output buffer ahead of what is heard; the map keeps, for the stretches
// of the output stream still in that buffer, which decoder and which of its byte positions
// they hold, so that the output's played position turns back into the position heard in a
// file.
//
// Not thread-safe: the deck guards it with its lock.

#include <array>
#include <cstddef>

#include "platform/bass/bass.h"

class THeardMap {
public:
    struct Heard {
        bass::DWORD decoder = 0;  // 0 when nothing was handed to the output yet
        bass::QWORD position = 0;  // byte position in that decoder
    };

    // Starts over for an output stream whose positions begin at 0.
    void Reset(bass::DWORD output);
    // Forgets what the output holds (nothing of it is a file's any more); positions go on.
    void Clear() { count_ = 0; }
    bass::DWORD Output() const { return output_; }
    // Bytes handed to the output so far: the output position of the next byte.
    bass::QWORD Written() const { return written_; }
    // The procedure hands bytes of decoder, read from its position decoderPos on, to the output.
    void Add(bass::DWORD decoder, bass::QWORD decoderPos, bass::DWORD bytes);
    // The decoder and position of the output's byte at played (a played position past the
    // last byte handed over stays at the end of it).
    Heard At(bass::QWORD played) const;

private:
    struct Stretch {
        bass::DWORD decoder = 0;
        bass::QWORD output = 0;  // output position of its first byte
        bass::QWORD position = 0;  // decoder position of its first byte
    };
    // More than the buffer ever holds: one stretch per file, seek or trimmed end in it.
    static constexpr std::size_t kStretches = 16;

    bass::DWORD output_ = 0;
    bass::QWORD written_ = 0;
    std::array<Stretch, kStretches> stretches_ {};
    std::size_t count_ = 0;  // stretches kept, the newest at (first_ + count_ - 1) % kStretches
    std::size_t first_ = 0;
};
