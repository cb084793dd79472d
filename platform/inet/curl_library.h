#pragma once

// libcurl's calls, bound when the first internet session opens rather than when the program
// starts: the library brings some twenty libraries of its own (TLS, Kerberos, LDAP, SSH and
// more), which would add a quarter to every start, and most starts never go online. Not for
// use outside platform/inet.

#include <curl/curl.h>

namespace inet::detail {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_share_init) share_init;
    decltype(&::curl_share_setopt) share_setopt;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_free) free;
};

// Loads the library once, from any thread; false when it or one of its calls is missing.
bool LoadCurl();
// The calls; only after LoadCurl() gave true.
const CurlLibrary& Curl();

}  // namespace inet::detail
