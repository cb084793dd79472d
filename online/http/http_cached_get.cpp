// TkxHTTP::DoGet, the cached synchronous GET: declared with the client, built on the cache.

#include "online/http/http_cache.h"
#include "online/http/http_client.h"

#include "foundation/text/log.h"

#include <exception>

namespace {

constexpr int kDoGetTimeoutSeconds = 5;

}  // namespace

QByteArray TkxHTTP::DoGet(const QString& URL, bool UseCache, bool CacheOnly, bool ForceRefresh,
                          int MaxAgeDays, bool AllowCookies, const QString& AcceptType, int* StatusCode)
{
    QByteArray result;
    if (StatusCode)
        *StatusCode = 0;
    // A process without gHttpCache goes on as if no cache had been asked for.
    const bool useCache = (UseCache || CacheOnly) && gHttpCache;
    // ForceRefresh skips the lookup but not the Put below, so the new reply still replaces the
    // stored one.
    if (useCache && !ForceRefresh) {
        result = gHttpCache->Get(URL, MaxAgeDays);
        if (!result.isEmpty()) {
            if (StatusCode)
                *StatusCode = 200;
            return result;
        }
    }
    // Reached with an empty result and status 0, also when CacheOnly and ForceRefresh are both
    // set.
    if (CacheOnly)
        return result;
    try {
        TkxHTTP http(kDoGetTimeoutSeconds);
        result = http.GetText(URL, AcceptType, AllowCookies);
        if (StatusCode)
            *StatusCode = http.StatusCode();
        // The body of an error reply still goes to the caller, with its status, but is not stored.
        if (useCache && !result.isEmpty() && !http.Failed() && http.StatusCode() == 200)
            gHttpCache->Put(URL, result);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in HTTP.DoGet:") + URL);
    }
    return result;
}
