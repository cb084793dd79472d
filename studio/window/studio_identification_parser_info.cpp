// "Show Parser Info": how the file-name source reads a name of two parts. The rows are read
// again at once, keeping what the user typed.

#include "studio/window/studio_identification.h"

#include "platform/vcl/menus.h"
#include "platform/vcl/tool_bars.h"
#include "studio/window/studio_window.h"

#include <QStyle>

namespace {

const char* const kParserCaptions[] = {"Disable", "Artist - Album - Title / Artist - Title / Title",
                                       "Artist - Album - Title / Album - Title / Title"};

}  // namespace

void TStudioIdentification::buildParserInfo()
{
    auto* owner = static_cast<vcl::TComponent*>(&window_);
    mnParserInfo = new vcl::TPopupMenu(owner);
    mnParserInfo->Name = QStringLiteral("mnParserInfo");
    for (size_t i = 0; i < mnParserModes.size(); ++i) {
        auto* item = new vcl::TMenuItem(owner);
        item->SetCaption(QLatin1String(kParserCaptions[i]));
        item->SetChecked(i == 0);
        item->OnClick = [this, i](vcl::TComponent*) { mnParserInfoClick(TNameParser(i)); };
        mnParserInfo->Items()->Add(item);
        mnParserModes[i] = item;
    }
    btnShowParserInfo = new vcl::TToolButton(owner);
    btnShowParserInfo->Name = QStringLiteral("btnShowParserInfo");
    btnShowParserInfo->SetStyle(vcl::tbsDropDown);
    btnShowParserInfo->DropdownMenu = mnParserInfo;
    btnShowParserInfo->SetParent(ToolBar6);
    // The bar has no room for more captions in expert mode.
    showAsGlyph(btnShowParserInfo, QStyle::SP_FileDialogDetailedView, QStringLiteral("Show Parser Info"));
    btnShowParserInfo->OnClick = [this](vcl::TComponent*) { btnShowParserInfo->DropDown(); };
}

void TStudioIdentification::mnParserInfoClick(TNameParser parser)
{
    for (size_t i = 0; i < mnParserModes.size(); ++i)
        mnParserModes[i]->SetChecked(TNameParser(i) == parser);
    btnShowParserInfo->SetDown(parser != TNameParser::Disabled);
    window_.rows_->Options.NameParser = parser;
    refreshRows(true, false, true);
    window_.ShowFocusedItem();
}
