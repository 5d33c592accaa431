// libsecret opened on demand. See secret_library.h.
#include "engine/store/secret_library.h"

#include <dlfcn.h>

#include "engine/core/shared_library.h"

namespace engine::secret {

namespace {

// Fills one table of libsecret and GLib function pointers on the first `api()` call and hands
// later callers that same table.
constexpr const char* kLibrary = "libsecret-1.so.0";

Api open() {
    // Kept open for the rest of the process: GLib keeps threads and the bus connection.
    const SharedLibrary library(kLibrary, RTLD_LAZY);
    Api api{};
    library.lookUp("secret_password_lookup_binary_sync", api.passwordLookupBinarySync);
    library.lookUp("secret_password_store_binary_sync", api.passwordStoreBinarySync);
    library.lookUp("secret_password_clear_sync", api.passwordClearSync);
    library.lookUp("secret_value_new", api.valueNew);
    library.lookUp("secret_value_get", api.valueGet);
    library.lookUp("secret_value_unref", api.valueUnref);
    library.lookUp("secret_service_get_sync", api.serviceGetSync);
    library.lookUp("secret_collection_for_alias_sync", api.collectionForAliasSync);
    // The GLib names are asked of the libsecret handle too: a lookup through a `dlopen` handle
    // also searches the libraries it depends on.
    library.lookUp("g_bus_get_sync", api.busGetSync);
    library.lookUp("g_dbus_connection_set_exit_on_close", api.dbusConnectionSetExitOnClose);
    library.lookUp("g_cancellable_new", api.cancellableNew);
    library.lookUp("g_cancellable_cancel", api.cancellableCancel);
    library.lookUp("g_object_unref", api.objectUnref);
    library.lookUp("g_error_free", api.errorFree);
    return api;
}

}  // namespace

const Api& api() {
    // The static is set only once `open()` returns: concurrent first callers wait for it, and
    // after a throw the next call tries again.
    static const Api opened = open();
    return opened;
}

}  // namespace engine::secret
