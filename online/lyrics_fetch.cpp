/*
 * Fetches pages as UTF-8 text and cuts marked passages out of them.
 */
#include "online/lyrics_fetch.h"

#include "online/http_client.h"

namespace lyrics_fetch {

namespace {

constexpr int kCacheDays = 7;

}  // namespace

QString CachedPage(const QString& URL, bool AllowCookies)
{
    return QString::fromUtf8(TkxHTTP::DoGet(URL, true, false, false, kCacheDays, AllowCookies, QString()));
}

QString PlainPage(TkxHTTP& Http, const QString& URL, bool AllowCookies)
{
    return QString::fromUtf8(Http.GetText(URL, QString(), AllowCookies));
}

QString UpTo(const QString& Text, qsizetype From, QStringView Close, int MaxLength, qsizetype* End)
{
    // A negative From, such as a failed indexOf gives, counts as not found, so a caller can pass a
    // search result on without testing it.
    const qsizetype end = From < 0 ? -1 : Text.indexOf(Close, From);
    if (end < 0 || end - From > MaxLength) {
        if (End)
            *End = -1;
        return {};
    }
    if (End)
        *End = end;
    return Text.mid(From, end - From);
}

}  // namespace lyrics_fetch
