#pragma once

// How the lyrics scrapers fetch their pages, and the marker search they share.

#include <QString>
#include <QStringView>

class TkxHTTP;

namespace lyrics_fetch {

// A page through the reply cache (kept 7 days), as text.
QString CachedPage(const QString& URL, bool AllowCookies = false);
// A page with the caller's client, uncached, as text.
QString PlainPage(TkxHTTP& Http, const QString& URL, bool AllowCookies = false);
// The text from `from` up to the next `close` when it is at most MaxLength long; empty, with
// End -1, otherwise. End receives the position of `close`.
QString UpTo(const QString& Text, qsizetype From, QStringView Close, int MaxLength, qsizetype* End = nullptr);

}  // namespace lyrics_fetch
