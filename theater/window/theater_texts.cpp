/*
 * Holds the built-in English texts of three arrays and overwrites them in place with a language's
 * texts. The arrays are ready once static initialisation is done, so their English can be read
 * before a text table exists. LoadTheaterTexts then pairs each array with the name it has in the
 * table and lets gControlTextChanger write into it. Texts are found by position, so an entry's
 * index has to stay the same here, in the header's list and in the language tables.
 */
#include "theater/window/theater_texts.h"

#include "foundation/process/languages.h"

QStringList gAToGoStrings = {QStringLiteral("Cancel"),
                             QStringLiteral("Start"),
                             QStringLiteral("Remove All Jobs"),
                             QStringLiteral("Remove Job"),
                             QStringLiteral("device is not ready"),
                             QStringLiteral("device is not ready, need "),
                             QStringLiteral("using"),
                             QStringLiteral("missing"),
                             QStringLiteral("of"),
                             QStringLiteral("free of"),
                             QStringLiteral("Test Copy"),
                             QStringLiteral("Options"),
                             QStringLiteral("Drives")};

QStringList mgHotkeyStrings
    = {QStringLiteral("Function"), QStringLiteral("Hotkey 1"), QStringLiteral("Hotkey 2"),
       QStringLiteral("Custom"), QStringLiteral("No global hotkeys")};

// Position identifies the function: "play" is 0 and "toggle autoamp" is 57. An insertion in the
// middle would shift every later caption away from its function. Loading a language overwrites
// these entries, so afterwards the list can no longer be relied on for the English captions.
QStringList mgTransHotkeyIds = {
    QStringLiteral("play"),
    QStringLiteral("pause"),
    QStringLiteral("play/pause"),
    QStringLiteral("next track"),
    QStringLiteral("previous track"),
    QStringLiteral("fast forward"),
    QStringLiteral("fast backward"),
    QStringLiteral("skip forward"),
    QStringLiteral("skip backward"),
    QStringLiteral("track 1"),
    QStringLiteral("track 2"),
    QStringLiteral("track 3"),
    QStringLiteral("track 4"),
    QStringLiteral("track 5"),
    QStringLiteral("track 6"),
    QStringLiteral("track 7"),
    QStringLiteral("track 8"),
    QStringLiteral("track 9"),
    QStringLiteral("track 10"),
    QStringLiteral("volume up"),
    QStringLiteral("volume down"),
    QStringLiteral("mute/unmute"),
    QStringLiteral("show theater"),
    QStringLiteral("hide theater"),
    QStringLiteral("show/hide theater"),
    QStringLiteral("launch mini-player"),
    QStringLiteral("track info"),
    QStringLiteral("delete song rating"),
    QStringLiteral("song rating 1"),
    QStringLiteral("song rating 2"),
    QStringLiteral("song rating 3"),
    QStringLiteral("song rating 4"),
    QStringLiteral("song rating 5"),
    QStringLiteral("show album"),
    QStringLiteral("show artist"),
    QStringLiteral("toggle album/artist"),
    QStringLiteral("toggle lyrics"),
    QStringLiteral("toggle artist-info"),
    QStringLiteral("next image"),
    QStringLiteral("previous image"),
    QStringLiteral("toggle image size"),
    QStringLiteral("toggle fullscreen"),
    QStringLiteral("toggle to tray"),
    QStringLiteral("artist playlist"),
    QStringLiteral("custom playlist"),
    QStringLiteral("toggle playlists"),
    QStringLiteral("shuffle on"),
    QStringLiteral("shuffle off"),
    QStringLiteral("toggle shuffle"),
    QStringLiteral("repeat on"),
    QStringLiteral("repeat off"),
    QStringLiteral("toggle repeat"),
    QStringLiteral("equalizer on"),
    QStringLiteral("equalizer off"),
    QStringLiteral("toggle equalizer"),
    QStringLiteral("autoamp on"),
    QStringLiteral("autoamp off"),
    QStringLiteral("toggle autoamp"),
};

void LoadTheaterTexts()
{
    // Without a table the arrays keep what they hold, which at start-up is the English above.
    if (!gControlTextChanger)
        return;
    // The member is a reference, so GetTexts writes to the global lists; a QStringList by value
    // would take the translation and be lost on return.
    const struct {
        const char* name;
        QStringList& texts;
    } arrays[] = {{"gAToGoStrings", gAToGoStrings},
                  {"mgHotkeyStrings", mgHotkeyStrings},
                  {"mgTransHotkeyIds", mgTransHotkeyIds}};
    // The last argument is the highest index, not the count: 12 for the 13 to-go texts, 4 for the
    // 5 grid texts, 57 for the 58 captions. It follows the list's size, so a text added at the end
    // is included.
    for (const auto& array : arrays)
        gControlTextChanger->GetTexts(QLatin1String(array.name), array.texts, int(array.texts.size()) - 1);
}
