#pragma once

// The stars of a rating filter (the button bar of a song-list panel): they show the filter's
// lowest rating, and while the mouse rests on them for a moment the list previews the filter
// with the rating under the mouse; a click sets it. Window thread only.

#include "theater/views/rating_symbols.h"

#include <cstdint>
#include <functional>
#include <memory>

class TFilterRating;

namespace vcl {
class TTimer;
}

class TRatingFilterSymbol : public TRatingSymbol {
public:
    using TFilterChangeEvent = std::function<void(TFilterRating* Filter)>;

    // The preview starts after the mouse rested this long on the stars.
    static constexpr int kRestMs = 100;
    static constexpr int kClickHelpId = 310;

    // Filter is not owned. OnClick is the stars' click handler; OnChange is told when the
    // previewed or the stored filter changed (the owner repaints its list then).
    TRatingFilterSymbol(TTheaterViewServices& services, TFilterRating* filter, TElemEvent onClick,
                        TFilterChangeEvent onChange);
    ~TRatingFilterSymbol() override;

    // Five faint stars, then the filter's lowest rating filled (by the previewed one while the
    // mouse rests on them), in Color over BackColor; registers the hover, cursor and click
    // elements. Rect receives the click element's rectangle.
    void DrawFilter(vcl::TCanvas& Canvas, int X, int Top, vcl::TColor Color, vcl::TColor BackColor,
                    vcl::TRect& Rect);

    void Paint(TElem* Elem, int X, int Y, bool Stored) override;
    void MouseEnter(TElem* Elem, int X, int Y) override;
    void MouseMove(TElem* Elem, int X, int Y) override;
    void MouseLeave(TElem* Elem, int X, int Y) override;
    // The hover timer's handler (every 50 ms while it runs).
    void HoverTimerTick();

    int LastMin = 10;
    bool LastIncludeUnrated = true;
    TFilterRating* Filter;
    std::unique_ptr<vcl::TTimer> HoverTimer;
    TElemEvent OnClick;
    TFilterChangeEvent OnChange;
    std::unique_ptr<TElem> HoverElem;
    vcl::TPoint HoverPoint;
    std::int64_t LastMoveTick = 0;
    int PreviewMin = 0;

private:
    void keepHover(const TElem* elem, int x, int y);
};
