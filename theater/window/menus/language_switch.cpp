/*
 * Fills the language menu and carries a chosen language through to the window's texts. A click
 * hands the item's tag to the host as language index, and the result decides whether the window is
 * repainted after the texts are replaced.
 */
#include "theater/window/menus/language_switch.h"

#include "foundation/gui/window_helpers.h"
#include "foundation/process/startup_texts.h"
#include "platform/vcl/menus.h"
#include "theater/views/view_texts.h"
#include "theater/window/base/texts.h"

void TLanguageSwitch::BuildLanguageMenu(vcl::TMenuItem* mnLanguages)
{
    if (!mnLanguages)
        return;
    mnLanguages->Clear();
    const QStringList names = host_.LanguageNames();
    const int current = host_.CurrentLanguage();
    for (int index = 0; index < names.size(); ++index) {
        vcl::TMenuItem* item = AddMenuItem(mnLanguages, names[index], index, [this](vcl::TComponent* sender) {
            mnLanguageGermanClick(static_cast<vcl::TMenuItem*>(sender));
        });
        item->SetRadioItem(true);
        if (index == current)
            item->SetChecked(true);
    }
}

void TLanguageSwitch::mnLanguageGermanClick(vcl::TMenuItem* item)
{
    if (!item)
        return;
    item->SetChecked(true);
    ApplyLanguage(host_.SetLanguage(item->Tag));
}

void TLanguageSwitch::ApplyLanguage(bool Repaint)
{
    // The arrays are loaded first because the history captions below are taken from them. Outside
    // theater mode just the common texts and the window's controls change.
    LoadTheaterTexts();
    const bool theater = host_.TheaterMode();
    if (theater) {
        LoadGlobalStringArrays();
        host_.RebuildHistoryCaptions();
        // gMRListNames: 0 "Playlists", 1 "Queues", 3 "History", 4 "Charts".
        host_.RenameSongListHistories(gMRListNames.value(3), gMRListNames.value(4), gMRListNames.value(0),
                                      gMRListNames.value(1));
    }
    host_.TranslateWindow();
    if (Repaint)
        host_.RepaintAll();
    // Comes after TranslateWindow, because it copies a caption that has to be in the new language
    // already.
    if (theater)
        host_.CopyRolloverCaption();
}

void TLanguageSwitch::mnAboutClick(vcl::TMenuItem* item)
{
    if (item)
        host_.TopMenuCommand(item->Tag);
}
