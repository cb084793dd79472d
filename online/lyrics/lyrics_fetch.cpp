/*
 * Fetches lyrics pages with or without the reply cache, decodes them as UTF-8, and cuts out
 * bounded pieces between markers.
 */
#include "online/lyrics/lyrics_fetch.h"

#include "online/http/http_client.h"

namespace lyrics_fetch {

namespace {

constexpr int kCacheDays = 7;

}  // namespace

QString CachedPage(const QString& url, bool allowCookies)
{
    return QString::fromUtf8(TkxHTTP::DoGet(url, true, false, false, kCacheDays, allowCookies, QString()));
}

QString PlainPage(TkxHTTP& http, const QString& url, bool allowCookies)
{
    return QString::fromUtf8(http.GetText(url, QString(), allowCookies));
}

QString UpTo(const QString& text, qsizetype from, QStringView close, int maxLength, qsizetype* closeAt)
{
    // A negative start is treated as a miss, since indexOf would count it from the end of the
    // text.
    const qsizetype found = from < 0 ? -1 : text.indexOf(close, from);
    const bool fits = found >= 0 && found - from <= maxLength;
    // Tells a miss from an empty piece: when the marker stands right at the start position, the
    // result is empty but closeAt is valid.
    if (closeAt)
        *closeAt = fits ? found : -1;
    return fits ? text.mid(from, found - from) : QString();
}

}  // namespace lyrics_fetch
