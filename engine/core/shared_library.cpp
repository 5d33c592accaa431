// A shared library opened at run time. See shared_library.h.
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname, int flags) : soname_(soname) {
    handle_ = dlopen(soname, flags | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error("cannot load " + soname_ + ": " + (why != nullptr ? why : "unknown"));
    }
}

void* SharedLibrary::symbol(const char* name) const {
    // A handle's look-up also searches the library's own dependencies (GLib's for libsecret).
    void* found = dlsym(handle_, name);
    if (found == nullptr) throw std::runtime_error(soname_ + " has no " + name);
    return found;
}

}  // namespace engine
