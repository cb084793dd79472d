/*
 * Works out what a space bar says and shows, then paints it. JobSpaceBar and DriveSpaceBar turn
 * byte counts into a TSpaceBarLook, and DrawSpaceBar works from that look alone. It compares the
 * smaller of A and B with the larger, so FromRight decides which part is coloured, and no state is
 * kept between calls.
 */
#include "theater/dialogs/to_go_space_bar.h"

#include "foundation/text/formatting.h"
#include "platform/vcl/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions in the to-go texts, read with QStringList::value, so a list that is too short gives
// empty words rather than an out-of-range access.
enum BarText { kNotReady = 4, kNotReadyNeed = 5, kUsing = 6, kMissing = 7, kOf = 8, kFreeOf = 9 };

QString bytes(qint64 count)
{
    return FormatByteSize(true, 0, count);
}

QString joined(const QStringList& parts)
{
    return parts.join(QLatin1Char(' '));
}

// The colour at `fraction` of the way from `from` to `to`, each channel rounded and clamped.
QRgb between(vcl::TColor from, vcl::TColor to, double fraction)
{
    const auto channel = [&](int a, int b) {
        return std::clamp(static_cast<int>(std::lround(a + (b - a) * fraction)), 0, 255);
    };
    return qRgb(channel(vcl::GetRValue(from), vcl::GetRValue(to)),
                channel(vcl::GetGValue(from), vcl::GetGValue(to)),
                channel(vcl::GetBValue(from), vcl::GetBValue(to)));
}

}  // namespace

TSpaceBarLook JobSpaceBar(qint64 needed, qint64 free, const QStringList& texts)
{
    TSpaceBarLook look;
    if (free != 0 && needed < free) {
        // The braces fill the look in field order, where ColourTo comes before ColourFrom: this
        // bar shades from navy towards dark red.
        look = {kToGoLightNavy,
                false,
                joined({texts.value(kUsing), bytes(needed), texts.value(kOf), bytes(free)}),
                kToGoDarkRed,
                kToGoNavy,
                free,
                needed};
    } else if (free != 0) {
        // With 1000 bytes needed and 400 free the text reports 600 missing, and DrawSpaceBar
        // colours 1 - 0.4 = 60 % of the bar from the right.
        look = {kToGoNavy,
                true,
                joined({texts.value(kMissing), bytes(needed - free), texts.value(kOf), bytes(needed)}),
                kToGoDarkRed,
                kToGoDarkRed,
                needed,
                free};
    } else if (needed != 0) {
        look = {kToGoNavy, true, texts.value(kNotReadyNeed) + bytes(needed), kToGoDarkRed, kToGoDarkRed,
                needed,    0};
    } else {
        look = {kToGoLightNavy, false, texts.value(kNotReady), kToGoDarkRed, kToGoNavy, 0, 0};
    }
    return look;
}

TSpaceBarLook DriveSpaceBar(qint64 free, qint64 total, bool selected, const QStringList& texts)
{
    return {kToGoNavy,
            false,
            joined({bytes(free), texts.value(selected ? kFreeOf : kOf), bytes(total)}),
            kToGoLightNavy,
            kToGoLightNavy,
            total,
            free};
}

void DrawSpaceBar(QImage& bitmap, int width, int height, const TSpaceBarLook& look, const vcl::TFont& font)
{
    bitmap = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    bitmap.fill(vcl::ToQColor(look.Background));
    if (look.A != 0) {
        const double share
            = static_cast<double>(std::min(look.A, look.B)) / static_cast<double>(std::max(look.A, look.B));
        // A 1-pixel bar has 0 stripes; count is then 0 too, so the division by stripes in the loop
        // is not reached.
        const int stripes = bitmap.width() / 2;
        const int count = static_cast<int>((look.FromRight ? 1.0 - share : share) * stripes + 0.5);
        for (int i = 0; i < count; ++i) {
            // The shade follows the place in the whole bar, not in the painted part: 30 stripes of
            // 100 end 29 % of the way to ColourTo.
            const QRgb colour = between(look.ColourFrom, look.ColourTo, static_cast<double>(i) / stripes);
            const int left = look.FromRight ? bitmap.width() + 2 * i - 2 * count : 2 * i;
            for (int x = std::max(left, 0); x < std::min(left + 2, bitmap.width()); ++x)
                for (int y = 0; y < bitmap.height(); ++y)
                    bitmap.setPixel(x, y, colour);
        }
    }
    vcl::TCanvas canvas(&bitmap);
    canvas.Brush.Color = vcl::clBlack;
    canvas.FrameRect(vcl::Rect(0, 0, bitmap.width(), bitmap.height()));
    canvas.Font = font;
    // Cleared only after FrameRect has used the brush, so that the stripes stay visible behind the
    // letters.
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    canvas.TextOut(bitmap.width() / 2 - canvas.TextWidth(look.Text) / 2,
                   bitmap.height() / 2 - canvas.TextHeight(look.Text) / 2, look.Text);
}
