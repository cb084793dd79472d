#include "platform/inet/curl_library.h"

#include "platform/runtime/runtime_library.h"

#include <mutex>

namespace inet::detail {

namespace {

CurlLibrary gCurl {};

constexpr const char* kCurlName = "libcurl.so.4";
constexpr const char* kCurlPurpose = "The internet calls";

template <typename Call>
bool bind(void* module, const char* name, Call& call)
{
    return BindRuntimeFunction(module, kCurlName, name, kCurlPurpose, call);
}

bool load()
{
    // Never closed: the library stays for the rest of the process once it has been needed.
    void* module = OpenRuntimeLibrary(kCurlName, kCurlPurpose);
    if (!module)
        return false;
    CurlLibrary& c = gCurl;
    return bind(module, "curl_global_init", c.global_init) && bind(module, "curl_share_init", c.share_init)
        && bind(module, "curl_share_setopt", c.share_setopt) && bind(module, "curl_easy_init", c.easy_init)
        && bind(module, "curl_easy_cleanup", c.easy_cleanup)
        && bind(module, "curl_easy_setopt", c.easy_setopt)
        && bind(module, "curl_easy_getinfo", c.easy_getinfo) && bind(module, "curl_easy_pause", c.easy_pause)
        && bind(module, "curl_easy_strerror", c.easy_strerror)
        && bind(module, "curl_multi_init", c.multi_init)
        && bind(module, "curl_multi_cleanup", c.multi_cleanup)
        && bind(module, "curl_multi_add_handle", c.multi_add_handle)
        && bind(module, "curl_multi_remove_handle", c.multi_remove_handle)
        && bind(module, "curl_multi_perform", c.multi_perform)
        && bind(module, "curl_multi_poll", c.multi_poll) && bind(module, "curl_multi_wakeup", c.multi_wakeup)
        && bind(module, "curl_multi_info_read", c.multi_info_read)
        && bind(module, "curl_slist_append", c.slist_append)
        && bind(module, "curl_slist_free_all", c.slist_free_all) && bind(module, "curl_url", c.url)
        && bind(module, "curl_url_set", c.url_set) && bind(module, "curl_url_get", c.url_get)
        && bind(module, "curl_url_cleanup", c.url_cleanup) && bind(module, "curl_free", c.free);
}

}  // namespace

bool LoadCurl()
{
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

const CurlLibrary& Curl()
{
    return gCurl;
}

}  // namespace inet::detail
