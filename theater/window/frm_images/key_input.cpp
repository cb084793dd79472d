// The window's side of its own keys and of a click on rating symbols: the key events the
// shortcuts leave go to TKeyInput (browser keys, Esc, Enter, the function keys, type-ahead),
// which reaches the window through TKeyInputWindowHost (adapters/key_input_host.h).

#include "theater/window/keys/key_input.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "platform/win/messages.h"
#include "theater/views/list_metrics.h"
#include "theater/window/adapters/key_input_host.h"
#include "theater/window/base/commands.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/menus/item_rating.h"

namespace {
constexpr int kMaxiMode = 3;
}  // namespace

void TFrmImages::createKeyInput()
{
    parts_.keyInput_ = std::make_unique<TKeyInput>(*parts_.keyInputHost_);
    OnKeyUp = [this](vcl::TComponent*, int& Key, vcl::TShiftState Shift) {
        parts_.keyInput_->FormKeyUp(Key, Shift);
    };
    OnKeyPress = [this](vcl::TComponent*, QChar& Key) {
        if (!SearchBoxKeyPress(Key))
            parts_.keyInput_->FormKeyPress(Key);
    };
}

void TFrmImages::RatingClick(TElem* Elem, int X, int)
{
    auto* item = reinterpret_cast<TModelItem*>(Elem->GetValue());
    const int rating = RatingOfClick(X, gRatingStarSize);
    if (displayMode_ != kMaxiMode) {
        // The mini player rates the playing song through the theater.
        const win::HWND theater = FindTheaterWindow();
        if (theater != 0)
            win::PostMessage(theater, gWmMessage, win::WPARAM(theater_commands::cmdRateSong),
                             win::LPARAM(rating + 2));
        return;
    }
    if (RateItem(item, rating))
        ratingChanged(item);
}
