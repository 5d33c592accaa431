// libcurl opened on demand. See curl_library.h.
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include "engine/core/shared_library.h"

namespace engine::curl {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";  // the soname: the ABI libcurl has kept since 7.16

Api open() {
    // Kept open for the rest of the process: handles made through it may live as long.
    const SharedLibrary library(kLibrary, RTLD_NOW);
    Api api{};
    library.lookUp("curl_global_init", api.globalInit);
    library.lookUp("curl_easy_init", api.easyInit);
    library.lookUp("curl_easy_setopt", api.easySetopt);
    library.lookUp("curl_easy_getinfo", api.easyGetinfo);
    library.lookUp("curl_easy_strerror", api.easyStrerror);
    library.lookUp("curl_easy_cleanup", api.easyCleanup);
    library.lookUp("curl_multi_init", api.multiInit);
    library.lookUp("curl_multi_add_handle", api.multiAddHandle);
    library.lookUp("curl_multi_remove_handle", api.multiRemoveHandle);
    library.lookUp("curl_multi_perform", api.multiPerform);
    library.lookUp("curl_multi_poll", api.multiPoll);
    library.lookUp("curl_multi_info_read", api.multiInfoRead);
    library.lookUp("curl_multi_cleanup", api.multiCleanup);
    api.globalInit(CURL_GLOBAL_DEFAULT);
    return api;
}

}  // namespace

const Api& api() {
    static const Api opened = open();
    return opened;
}

}  // namespace engine::curl
