#pragma once

// The translatable texts of the scrobbling-service units, by index: 0 the wait text of the
// similar-artists fetch, 1 "unable to connect", 2 "no similar artists of %s found" (the artist
// goes in place of %s), 3 "timed out" (the scrobbler's status for a reply without a line),
// 4 "server temporarily unavailable". The language switch replaces them on the window thread.
#include <QStringList>

extern QStringList gLastFMStrings;
