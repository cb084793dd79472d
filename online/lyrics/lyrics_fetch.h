#pragma once

// How the lyrics scrapers fetch their pages, and the marker search they share.

#include <QString>
#include <QStringView>

class TkxHTTP;

namespace lyrics_fetch {

// A page through the reply cache (kept 7 days), as text.
QString CachedPage(const QString& url, bool allowCookies = false);
// A page with the caller's client, uncached, as text.
QString PlainPage(TkxHTTP& http, const QString& url, bool allowCookies = false);
// The text from `from` up to the next `close` when it is at most maxLength long, else empty;
// closeAt receives the position of that `close`, or -1.
QString UpTo(const QString& text, qsizetype from, QStringView close, int maxLength,
             qsizetype* closeAt = nullptr);

}  // namespace lyrics_fetch
