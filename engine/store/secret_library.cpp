// libsecret opened on demand. See secret_library.h.
#include "engine/store/secret_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace engine::secret {

namespace {

constexpr const char* kLibrary = "libsecret-1.so.0";

template <typename Function>
void lookUp(void* library, const char* name, Function& function) {
    // The GLib functions come from libsecret's own dependencies, which a handle's look-up searches.
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) throw std::runtime_error(std::string(kLibrary) + " has no " + name);
    function = reinterpret_cast<Function>(symbol);
}

Api open() {
    // Kept open for the rest of the process: GLib keeps threads and the bus connection.
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        throw std::runtime_error(std::string("cannot load ") + kLibrary + ": " + (why != nullptr ? why : "unknown"));
    }
    Api api{};
    lookUp(library, "secret_password_lookup_binary_sync", api.passwordLookupBinarySync);
    lookUp(library, "secret_password_store_binary_sync", api.passwordStoreBinarySync);
    lookUp(library, "secret_password_clear_sync", api.passwordClearSync);
    lookUp(library, "secret_value_new", api.valueNew);
    lookUp(library, "secret_value_get", api.valueGet);
    lookUp(library, "secret_value_unref", api.valueUnref);
    lookUp(library, "secret_service_get_sync", api.serviceGetSync);
    lookUp(library, "secret_collection_for_alias_sync", api.collectionForAliasSync);
    lookUp(library, "g_bus_get_sync", api.busGetSync);
    lookUp(library, "g_dbus_connection_set_exit_on_close", api.dbusConnectionSetExitOnClose);
    lookUp(library, "g_cancellable_new", api.cancellableNew);
    lookUp(library, "g_cancellable_cancel", api.cancellableCancel);
    lookUp(library, "g_object_unref", api.objectUnref);
    lookUp(library, "g_error_free", api.errorFree);
    return api;
}

}  // namespace

const Api& api() {
    static const Api opened = open();
    return opened;
}

}  // namespace engine::secret
