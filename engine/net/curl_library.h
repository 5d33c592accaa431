// libcurl, opened when the first web request is sent rather than when the program starts: a
// process that makes no web request (a headless race, a headless title) never loads it, nor the two dozen
// libraries it pulls in (TLS, HTTP/2, Kerberos, LDAP...), so it starts sooner.
#pragma once

#include <curl/curl.h>

namespace engine::curl {

// The libcurl functions the web client calls, looked up once.
struct Api {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_add_handle) multiAddHandle;
    decltype(&curl_multi_remove_handle) multiRemoveHandle;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_info_read) multiInfoRead;
    decltype(&curl_multi_cleanup) multiCleanup;
};

// Opens libcurl and runs its global set-up on the first call (thread-safe). Throws
// std::runtime_error when the library or one of its functions is missing.
const Api& api();

}  // namespace engine::curl
