#pragma once

// The row options of the song lists (and the display options of the song-list panels): a set
// of the small integers 0..39 in 5 bytes, element n in bit n mod 8 of byte n div 8, copied by
// value. Element 0 in a paint call stands for the renderer's default options.

#include <array>
#include <cstdint>
#include <initializer_list>

class TRenderFlags {
public:
    static constexpr int kMaxElement = 39;

    constexpr TRenderFlags() = default;
    constexpr TRenderFlags(std::initializer_list<int> elements)
    {
        for (int e : elements)
            Include(e);
    }

    // Elements outside 0..39 are never held and are ignored by Include and Exclude.
    constexpr bool Has(int e) const { return valid(e) && (bytes_[e / 8] >> (e % 8) & 1) != 0; }
    constexpr void Include(int e)
    {
        if (valid(e))
            bytes_[e / 8] = std::uint8_t(bytes_[e / 8] | 1 << (e % 8));
    }
    constexpr void Exclude(int e)
    {
        if (valid(e))
            bytes_[e / 8] = std::uint8_t(bytes_[e / 8] & ~(1 << (e % 8)));
    }
    constexpr bool IsEmpty() const { return *this == TRenderFlags(); }
    constexpr const std::array<std::uint8_t, 5>& Bytes() const { return bytes_; }

    friend constexpr bool operator==(const TRenderFlags&, const TRenderFlags&) = default;

private:
    static constexpr bool valid(int e) { return e >= 0 && e <= kMaxElement; }
    std::array<std::uint8_t, 5> bytes_ {};
};
