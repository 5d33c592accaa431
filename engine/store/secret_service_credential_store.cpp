// The desktop Secret Service as a credential store (libsecret, opened when the service is first
// tried: secret_library.h). See credential_store.h.
//
// Items use the schema "org.gaspol.Credential" with one attribute, "key". Every call into
// libsecret runs on a worker thread under a deadline: the game thread waits a bounded time,
// then cancels, and abandons a call that ignores the cancel. A stuck or absent service can
// therefore never freeze the game; the startup probe gives up within about two seconds.
// The probe also asks for the default keyring, so a service that could not store anything
// is not chosen.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/credential_store.h"
#include "engine/store/secret_library.h"

namespace engine {

namespace {

using namespace std::chrono_literals;

constexpr auto kProbeCancelAfter = 1500ms;
// An unlock prompt may be waiting for the player, so real calls get far longer.
constexpr auto kCallCancelAfter = 25s;
constexpr auto kCancelGrace = 500ms;
// Looked up by the probe; no item ever has it, so the probe never triggers an unlock prompt.
constexpr const char* kProbeKey = "(probe)";

const SecretSchema* credentialSchema() {
    static const SecretSchema schema = [] {
        SecretSchema built{};  // zeroes the reserved fields and ends the attribute list
        built.name = "org.gaspol.Credential";
        built.flags = SECRET_SCHEMA_NONE;
        built.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return built;
    }();
    return &schema;
}

// What one libsecret call gave back. `error` is set when the service did not answer.
struct Outcome {
    std::optional<std::string> error;
    std::optional<std::string> value;  // lookups only
};

Outcome failure(GError* error) {
    Outcome outcome{std::string(error->message), std::nullopt};
    secret::api().errorFree(error);
    return outcome;
}

// Runs `call` on a worker thread. Waits `cancelAfter`, then cancels the call's cancellable
// and waits `kCancelGrace` more; returns nothing when the call still has not come back (its
// thread is then left to finish on its own, holding only the shared state).
std::optional<Outcome> callWithDeadline(std::function<Outcome(GCancellable*)> call,
                                        std::chrono::milliseconds cancelAfter) {
    struct Shared {
        GCancellable* cancellable = secret::api().cancellableNew();
        std::mutex mutex;
        std::condition_variable finished;
        std::optional<Outcome> outcome;
        Shared() = default;
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        ~Shared() { secret::api().objectUnref(cancellable); }
    };
    auto shared = std::make_shared<Shared>();
    std::thread worker([shared, work = std::move(call)] {
        Outcome outcome = work(shared->cancellable);
        const std::lock_guard lock(shared->mutex);
        shared->outcome = std::move(outcome);
        shared->finished.notify_all();
    });
    auto done = [&shared] { return shared->outcome.has_value(); };
    std::unique_lock lock(shared->mutex);
    if (!shared->finished.wait_for(lock, cancelAfter, done)) {
        lock.unlock();
        secret::api().cancellableCancel(shared->cancellable);
        lock.lock();
        shared->finished.wait_for(lock, kCancelGrace, done);
    }
    if (!done()) {
        lock.unlock();
        worker.detach();
        return std::nullopt;
    }
    lock.unlock();
    worker.join();
    return std::move(shared->outcome);
}

Outcome lookupValue(const std::string& key, GCancellable* cancellable) {
    GError* error = nullptr;
    SecretValue* found = secret::api().passwordLookupBinarySync(credentialSchema(), cancellable, &error, "key",
                                                                key.c_str(), nullptr);
    if (error != nullptr) return failure(error);
    Outcome outcome;
    if (found != nullptr) {
        gsize length = 0;
        const gchar* bytes = secret::api().valueGet(found, &length);
        outcome.value.emplace(bytes, length);
        secret::api().valueUnref(found);
    }
    return outcome;
}

Outcome probeService(GCancellable* cancellable) {
    GError* error = nullptr;
    const secret::Api& api = secret::api();
    GDBusConnection* bus = api.busGetSync(G_BUS_TYPE_SESSION, cancellable, &error);
    if (error != nullptr) return failure(error);
    // GLib ends the process when the shared session bus connection closes; a desktop
    // session restarting its bus must not take the game with it.
    api.dbusConnectionSetExitOnClose(bus, FALSE);
    api.objectUnref(bus);

    Outcome answered = lookupValue(kProbeKey, cancellable);
    if (answered.error) return answered;

    // A service can answer lookups yet have no keyring to store into (a headless session
    // where the daemon was started on demand); every write would then fail. Reading the
    // alias never prompts.
    SecretService* service = api.serviceGetSync(SECRET_SERVICE_NONE, cancellable, &error);
    if (error != nullptr) return failure(error);
    SecretCollection* keyring =
        api.collectionForAliasSync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &error);
    api.objectUnref(service);
    if (error != nullptr) return failure(error);
    if (keyring == nullptr) return Outcome{std::string("no default keyring"), std::nullopt};
    api.objectUnref(keyring);
    return Outcome{};
}

std::string describe(const std::optional<Outcome>& outcome) {
    if (!outcome) return "no answer in time";
    return outcome->error.value_or("");
}

class SecretServiceCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> get(std::string_view key) const override {
        auto outcome = callWithDeadline(
            [name = std::string(key)](GCancellable* cancellable) {
                return lookupValue(name, cancellable);
            },
            kCallCancelAfter);
        if (!outcome || outcome->error) {
            logWarning("secret service lookup of ", key, " failed: ", describe(outcome));
            return std::nullopt;
        }
        return std::move(outcome->value);
    }

    void set(std::string_view key, std::string_view value) override {
        auto outcome = callWithDeadline(
            [name = std::string(key), secret = std::string(value)](GCancellable* cancellable) {
                GError* error = nullptr;
                const secret::Api& api = secret::api();
                SecretValue* stored = api.valueNew(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
                const std::string label = "gaspol " + name;
                api.passwordStoreBinarySync(credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), stored,
                                            cancellable, &error, "key", name.c_str(), nullptr);
                api.valueUnref(stored);
                return error != nullptr ? failure(error) : Outcome{};
            },
            kCallCancelAfter);
        if (!outcome || outcome->error) {
            throw std::runtime_error("secret service could not store " + std::string(key) +
                                     ": " + describe(outcome));
        }
    }

    void remove(std::string_view key) override {
        auto outcome = callWithDeadline(
            [name = std::string(key)](GCancellable* cancellable) {
                GError* error = nullptr;
                secret::api().passwordClearSync(credentialSchema(), cancellable, &error, "key", name.c_str(), nullptr);
                return error != nullptr ? failure(error) : Outcome{};
            },
            kCallCancelAfter);
        if (!outcome || outcome->error) {
            throw std::runtime_error("secret service could not remove " + std::string(key) +
                                     ": " + describe(outcome));
        }
    }

    const char* kind() const override { return "secret-service"; }
};

}  // namespace

std::unique_ptr<CredentialStore> openSecretServiceCredentialStore() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') {
        logInfo("secret service not tried: no session bus");
        return nullptr;
    }
    try {
        secret::api();  // libsecret is opened here, the first time the service is tried
    } catch (const std::exception& missing) {
        logInfo("secret service unavailable: ", missing.what());
        return nullptr;
    }
    auto outcome = callWithDeadline(probeService, kProbeCancelAfter);
    if (!outcome || outcome->error) {
        logInfo("secret service unavailable: ", describe(outcome));
        return nullptr;
    }
    return std::make_unique<SecretServiceCredentialStore>();
}

}  // namespace engine
