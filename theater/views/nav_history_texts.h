#pragma once

// The translatable texts of the navigation history's captions with their English values; the
// window's language switch replaces them (LoadViewTexts).

#include <QStringList>

// "Searching+ ", "Searching ", "Similar to ", "added this week", "added last ", "older than ",
// "Unrated", "Best", "Great", "Good", "Bad", "Popular", "Forgotten", " of ", " in ", "All".
extern QStringList mgHistoryNames;

// The places of mgHistoryNames.
enum THistoryName : int {
    hnSearchingPlus,
    hnSearching,
    hnSimilarTo,
    hnAddedThisWeek,
    hnAddedLast,
    hnOlderThan,
    hnUnrated,
    hnBest,
    hnGreat,
    hnGood,
    hnBad,
    hnPopular,
    hnForgotten,
    hnOf,
    hnIn,
    hnAll,
};
