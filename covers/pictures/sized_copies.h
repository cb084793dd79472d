#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TBitmap32;

// Copies of decoded pictures as a painter draws them (scaled to a size, or made into something
// else of the picture, such as a mirror strip), kept for painters that draw the same pictures
// the same way again and again: the album browser repaints its whole row for a hover or each
// step of a colour fade, and each cover would be resampled every time.
//
// A copy is found by its picture and its key. The picture counts as itself, not as its pixels:
// the cover art manager replaces a picture as a whole when its file changes, so a new picture
// is a new copy, and a copy whose picture is gone is never handed out again. Memory: a round is
// one paint of the whole row (NextRound); copies not asked for in the current or the last round
// go at the next round, and beyond `maxCopies` the copy asked for least recently goes, so at
// most that many copies are held. Window thread.
class TSizedCopies {
public:
    // What a copy is of the picture: its part `Source`, its size, and which kind of copy
    // (kScaled or a painter's own number).
    struct TKey {
        QRect Source;
        QSize Size;
        std::uint32_t Kind = 0;
        bool operator==(const TKey&) const = default;
    };
    // The plain scaled copy (RGB32) that DrawScaled makes.
    static constexpr std::uint32_t kScaled = 0;

    explicit TSizedCopies(int maxCopies);

    // The copy of picture under key: the one kept, else the one `make` returns now (then kept).
    const QImage& Get(const std::shared_ptr<const TBitmap32>& picture, const TKey& key,
                      const std::function<QImage()>& make);
    // Source of picture scaled to size, as TCanvas::StretchDraw draws it, opaque.
    const QImage& Scaled(const std::shared_ptr<const TBitmap32>& picture, const QRect& source,
                         const QSize& size);
    // A paint of the whole row begins.
    void NextRound();
    int Count() const { return int(copies_.size()); }
    // The copies made since the start (not found kept).
    std::uint64_t Made() const { return made_; }

private:
    struct TCopy {
        std::weak_ptr<const TBitmap32> Picture;
        const TBitmap32* Identity = nullptr;
        TKey Key;
        QImage Image;
        std::uint64_t LastUse = 0;
        int Round = 0;
    };

    int maxCopies_;
    int round_ = 0;
    std::uint64_t uses_ = 0;
    std::uint64_t made_ = 0;
    std::vector<TCopy> copies_;
};
