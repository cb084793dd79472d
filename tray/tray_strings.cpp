/*
 * Holds the English texts that the menu and tooltip pick by index, and lets the language file
 * replace them in place, so the order of the entries must not change.
 */
#include "tray/tray_strings.h"

#include "foundation/process/languages.h"

QStringList gTrayStrings = {QStringLiteral("Close All"),     QStringLiteral("Close Studio"),
                            QStringLiteral("Close Theater"), QStringLiteral("Exit Tray"),
                            QStringLiteral("Same Album"),    QStringLiteral("Same Artist"),
                            QStringLiteral("Similar to"),    QStringLiteral("Pause"),
                            QStringLiteral("Unpause"),       QStringLiteral("Dbl-click to launch Zorvane"),
                            QStringLiteral("Pause:"),        QStringLiteral("Play:")};

void LoadTrayStrings()
{
    // Without a text changer the English texts stay. With twelve entries, 12 - 1 = 11 is passed.
    if (gControlTextChanger)
        gControlTextChanger->GetTexts(QStringLiteral("gTrayStrings"), gTrayStrings,
                                      int(gTrayStrings.size()) - 1);
}
