/*
 * Holds the built-in wording of the view texts and offers each list to gControlTextChanger under
 * its own name when LoadViewTexts runs.
 */
#include "theater/views/view_texts.h"

#include "foundation/process/languages.h"
#include "theater/views/nav_history_texts.h"

QStringList gMRTexts = {QStringLiteral("Year?"), QStringLiteral("Genre:"), QStringLiteral("Folder:"),
                        QStringLiteral("Track List")};

QStringList gMRListNames = {QStringLiteral("Playlists"), QStringLiteral("Queues"), QStringLiteral("Browser"),
                            QStringLiteral("History"), QStringLiteral("Charts")};

QStringList gMRHints = {QStringLiteral("click here to disable song rating filter"),
                        QStringLiteral("all songs have been filtered out")};

void LoadViewTexts()
{
    // Without a text changer the built-in wording stays.
    if (!gControlTextChanger)
        return;
    // The last argument is the highest index, not the count: the four entries of gMRTexts give 3.
    gControlTextChanger->GetTexts(QStringLiteral("gMRTexts"), gMRTexts, int(gMRTexts.size()) - 1);
    gControlTextChanger->GetTexts(QStringLiteral("gMRListNames"), gMRListNames, int(gMRListNames.size()) - 1);
    gControlTextChanger->GetTexts(QStringLiteral("gMRHints"), gMRHints, int(gMRHints.size()) - 1);
    gControlTextChanger->GetTexts(QStringLiteral("mgHistoryNames"), mgHistoryNames,
                                  int(mgHistoryNames.size()) - 1);
}
