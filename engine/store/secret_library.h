// libsecret (the desktop Secret Service's client) and the GLib calls that go with it, opened
// when the Secret Service is first tried rather than when the program starts: a process that
// keeps its credentials in the file (GASPOL_CREDENTIALS=file, no session bus) never loads it,
// nor GLib, GIO and libgcrypt behind it, so it starts sooner.
#pragma once

#include <glib.h>
#include <libsecret/secret.h>

namespace engine::secret {

// The functions the Secret Service credential store calls, looked up once.
struct Api {
    decltype(&secret_password_lookup_binary_sync) passwordLookupBinarySync;
    decltype(&secret_password_store_binary_sync) passwordStoreBinarySync;
    decltype(&secret_password_clear_sync) passwordClearSync;
    decltype(&secret_value_new) valueNew;
    decltype(&secret_value_get) valueGet;
    decltype(&secret_value_unref) valueUnref;
    decltype(&secret_service_get_sync) serviceGetSync;
    decltype(&secret_collection_for_alias_sync) collectionForAliasSync;
    decltype(&g_bus_get_sync) busGetSync;
    decltype(&g_dbus_connection_set_exit_on_close) dbusConnectionSetExitOnClose;
    decltype(&g_cancellable_new) cancellableNew;
    decltype(&g_cancellable_cancel) cancellableCancel;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_error_free) errorFree;
};

// Opens libsecret on the first call (thread-safe). Throws std::runtime_error when the library
// or one of its functions is missing.
const Api& api();

}  // namespace engine::secret
