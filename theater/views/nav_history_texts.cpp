/*
 * Supplies the English start values of the caption texts, ordered so that each THistoryName value
 * is the index of its own text.
 */
#include "theater/views/nav_history_texts.h"

// Leading and trailing spaces belong to the texts.
QStringList mgHistoryNames = {
    QStringLiteral("Searching+ "), QStringLiteral("Searching "),
    QStringLiteral("Similar to "), QStringLiteral("added this week"),
    QStringLiteral("added last "), QStringLiteral("older than "),
    QStringLiteral("Unrated"),     QStringLiteral("Best"),
    QStringLiteral("Great"),       QStringLiteral("Good"),
    QStringLiteral("Bad"),         QStringLiteral("Popular"),
    QStringLiteral("Forgotten"),   QStringLiteral(" of "),
    QStringLiteral(" in "),        QStringLiteral("All"),
};
