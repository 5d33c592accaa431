// libcurl opened on demand. See curl_library.h.
#include "engine/net/curl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace engine::curl {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";  // the soname: the ABI libcurl has kept since 7.16

template <typename Function>
void lookUp(void* library, const char* name, Function& function) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) throw std::runtime_error(std::string(kLibrary) + " has no " + name);
    function = reinterpret_cast<Function>(symbol);
}

Api open() {
    // Kept open for the rest of the process: handles made through it may live as long.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("cannot load ") + kLibrary + ": " + (why != nullptr ? why : "unknown"));
    }
    Api api{};
    lookUp(library, "curl_global_init", api.globalInit);
    lookUp(library, "curl_easy_init", api.easyInit);
    lookUp(library, "curl_easy_setopt", api.easySetopt);
    lookUp(library, "curl_easy_getinfo", api.easyGetinfo);
    lookUp(library, "curl_easy_strerror", api.easyStrerror);
    lookUp(library, "curl_easy_cleanup", api.easyCleanup);
    lookUp(library, "curl_multi_init", api.multiInit);
    lookUp(library, "curl_multi_add_handle", api.multiAddHandle);
    lookUp(library, "curl_multi_remove_handle", api.multiRemoveHandle);
    lookUp(library, "curl_multi_perform", api.multiPerform);
    lookUp(library, "curl_multi_poll", api.multiPoll);
    lookUp(library, "curl_multi_info_read", api.multiInfoRead);
    lookUp(library, "curl_multi_cleanup", api.multiCleanup);
    api.globalInit(CURL_GLOBAL_DEFAULT);
    return api;
}

}  // namespace

const Api& api() {
    static const Api opened = open();
    return opened;
}

}  // namespace engine::curl
