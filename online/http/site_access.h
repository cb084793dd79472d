#pragma once

// The per-site access limiter: callers that fetch many addresses in parallel keep at most two
// requests open to each of the two rate-limited sites. A URL's site is "discogs" when its
// lower-case text contains that word, else "rateyourmusic" when it contains that one; other
// URLs are not limited. Any thread.

#include <QString>

// True when the URL may be fetched now (the access is counted when its site is limited); false
// while its site has two accesses counted, or while the program is closing.
bool GetAccessToUrl(const QString& URL);

// Gives one counted access of the URL's site back; for a limited site without a counted access,
// logs "FreeAccessToUrl error" and the site word (the count never goes below zero).
void FreeAccessToUrl(const QString& URL);
