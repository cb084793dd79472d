// The filter entries' menu: the right-clicked entry's filter alone with random play of the
// artist playlist, or the options at the filters page.

#include "drawing/elem.h"
#include "foundation/gui/window_helpers.h"
#include "platform/vcl/menus.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/playlist_commands.h"
#include "theater/window/options/filters_page.h"
#include "theater/window/options/panel.h"

#include <algorithm>
#include <vector>

namespace {
// The sheet of the filters' options that belongs to an entry (by its code): the similar artists, popular,
// forgotten, date-added and album-rating entries have options of their own; the others are
// chosen on the filter bar's sheet.
vcl::TTabSheet* SettingsSheetOf(const TFiltersPage& page, int code)
{
    const auto in = [code](TFilterGroup group) {
        const std::vector<int> codes = TFiltersPage::GroupCodes(group);
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    if (code == kSimilarFilterCode)
        return page.tabFilterSimilar;
    if (code == kPopularFilterCode)
        return page.tabFilterPopular;
    if (code == kForgottenFilterCode)
        return page.tabFilterForgotten;
    if (in(fgAdded))
        return page.tabFilterAdded;
    if (in(fgRatings))
        return page.tabFilterAlbumRating;
    return page.tabFilterBar;
}
}  // namespace

void TFrmImages::createFilterPopup()
{
    parts_.filtersPopup_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    parts_.filtersPopup_->Name = QStringLiteral("mnFilters");
    // The element is valid only until the next repaint, so the entry is taken as the menu opens.
    parts_.filtersPopup_->OnPopup = [this](vcl::TComponent*) {
        const TElem* elem = parts_.Mouse().Popup.Elem;
        filterPopupEntry_ = elem ? int(elem->GetValue()) : -1;
    };
    const auto add = [this](const char* name, const char* caption, vcl::TNotifyEvent click) {
        AddMenuItem(parts_.filtersPopup_->Items(), QLatin1String(caption), 0, std::move(click))->Name
            = QLatin1String(name);
    };
    add("mnFilterShuffle", "Shuffle", [this](vcl::TComponent*) { mnFilterShuffleClick(false); });
    add("mnFilterShuffleBest", "Shuffle (4/5 star songs)",
        [this](vcl::TComponent*) { mnFilterShuffleClick(true); });
    add("mnFilterSettings", "Settings...", [this](vcl::TComponent*) { mnFilterSettingsClick(); });
    parts_.bars_->FiltersMenu = parts_.filtersPopup_.get();
}

void TFrmImages::mnFilterShuffleClick(bool BestOnly)
{
    if (parts_.playlistCommands_ && filterPopupEntry_ >= 0)
        parts_.playlistCommands_->mnFilterShuffleClick(filterPopupEntry_, BestOnly);
}

void TFrmImages::mnFilterSettingsClick()
{
    TFiltersPage* page = parts_.filtersPage_.get();
    if (!page || !parts_.options_)
        return;
    const bool entry = filterPopupEntry_ >= 0 && filterPopupEntry_ < kFilterEntryCount;
    ShowOptions(parts_.options_->tabOptFilters, page->pageFilters,
                SettingsSheetOf(*page, entry ? kFilterEntryCodes[filterPopupEntry_] : -1));
}
