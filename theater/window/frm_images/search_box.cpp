// The window's side of the album search box: the box is painted with the filter row and has no
// control of its own, so while it is enabled the window hands it the typed characters (a
// backspace takes the last one back); each change goes to the filters, which start the search
// half a second after the last one.

#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"

namespace {
constexpr char16_t kBackspace = 8;
}  // namespace

bool TFrmImages::SearchBoxKeyPress(QChar Key)
{
    if (!parts_.filters_ || !parts_.filtersAdapter_ || !parts_.filtersAdapter_->SearchBoxHasKeys())
        return false;
    // A selected text goes as a whole: replaced by the character typed, cleared by Backspace.
    QString text = parts_.filtersAdapter_->SearchBoxTextSelected() ? QString()
                                                                   : parts_.filtersAdapter_->SearchBoxText();
    if (Key == QChar(kBackspace))
        text.chop(1);
    else if (Key.isPrint())
        text += Key;
    else
        return false;
    parts_.filtersAdapter_->ShowSearchBoxText(text);
    parts_.filters_->eAlbumSearchChange(text);
    RedrawScreen(TTheaterViewServices::kRedrawNormal);
    return true;
}
