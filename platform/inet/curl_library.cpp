/*
 * Fills one table of function pointers with the libcurl calls that platform/inet uses, looked up
 * by name in the shared library at run time. LoadCurl and Curl both go through the same binding
 * step: the first turns its outcome into a yes or no, the second hands out the table itself.
 * Callers therefore ask LoadCurl first and use Curl only after it has succeeded.
 */
#include "platform/inet/curl_library.h"

#include "platform/runtime/runtime_library.h"

namespace inet::detail {

namespace {

// Bound once; never closed: the library stays for the rest of the process once it has been
// needed.
const CurlLibrary* boundCurl()
{
    return BoundCalls<CurlLibrary>(
        "libcurl.so.4", "The internet calls", [](TRuntimeLibrary& library, CurlLibrary& c) {
            // The chain stops at the first name that cannot be bound, so the result is true only
            // for a complete table. A pointer added to CurlLibrary needs its own line here, or
            // calling it would go through a pointer nobody has bound.
            return library.Bind("curl_global_init", c.global_init)
                && library.Bind("curl_share_init", c.share_init)
                && library.Bind("curl_share_setopt", c.share_setopt)
                && library.Bind("curl_easy_init", c.easy_init)
                && library.Bind("curl_easy_cleanup", c.easy_cleanup)
                && library.Bind("curl_easy_setopt", c.easy_setopt)
                && library.Bind("curl_easy_getinfo", c.easy_getinfo)
                && library.Bind("curl_easy_pause", c.easy_pause)
                && library.Bind("curl_easy_strerror", c.easy_strerror)
                && library.Bind("curl_multi_init", c.multi_init)
                && library.Bind("curl_multi_cleanup", c.multi_cleanup)
                && library.Bind("curl_multi_add_handle", c.multi_add_handle)
                && library.Bind("curl_multi_remove_handle", c.multi_remove_handle)
                && library.Bind("curl_multi_perform", c.multi_perform)
                && library.Bind("curl_multi_poll", c.multi_poll)
                && library.Bind("curl_multi_wakeup", c.multi_wakeup)
                && library.Bind("curl_multi_info_read", c.multi_info_read)
                && library.Bind("curl_slist_append", c.slist_append)
                && library.Bind("curl_slist_free_all", c.slist_free_all) && library.Bind("curl_url", c.url)
                && library.Bind("curl_url_set", c.url_set) && library.Bind("curl_url_get", c.url_get)
                && library.Bind("curl_url_cleanup", c.url_cleanup) && library.Bind("curl_free", c.free);
        });
}

}  // namespace

bool LoadCurl()
{
    return boundCurl() != nullptr;
}

const CurlLibrary& Curl()
{
    return *boundCurl();
}

}  // namespace inet::detail
