// The process-wide profile store pointer. See profileStore() in profile_store.h.
//
// The pointer does not own the store: whoever installs it (the app, a test fixture) keeps
// the store alive and uninstalls it before destroying it.
#include <atomic>
#include <stdexcept>

#include "engine/store/profile_store.h"

namespace engine {

namespace {
std::atomic<ProfileStore*> installedStore{nullptr};
}  // namespace

ProfileStore& profileStore() {
    ProfileStore* store = installedStore.load(std::memory_order_acquire);
    if (store == nullptr) throw std::logic_error("no profile store is installed");
    return *store;
}

void installProfileStore(ProfileStore* store) {
    installedStore.store(store, std::memory_order_release);
}

bool hasProfileStore() { return installedStore.load(std::memory_order_acquire) != nullptr; }

}  // namespace engine
