// A game world with a fresh profile store, the persistent launcher and wallet holders, and
// optionally a title screen: the setting every profile test runs in.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/credential_store.h"
#include "engine/store/profile_store.h"
#include "game/content/scenes.h"
#include "game/profile/launcher.h"
#include "game/profile/utcp.h"
#include "game/ui/title_info.h"
#include "tests/support/file_test_support.h"

namespace game::test {

class ProfileFixture : public ::testing::Test {
protected:
    // The player is static and would carry over from the last test, so it is reset here. The store
    // is installed and log capture is running before the persistent objects are created, so
    // whatever these read or log on creation meets this test's setting.
    void SetUp() override {
        auto credentials = std::make_unique<engine::MemoryCredentialStore>();
        // The raw pointer is taken before the move, which leaves the local one empty. The store
        // owns the object, so this pointer is valid as long as the store lives.
        credentialStore = credentials.get();
        store = std::make_unique<engine::ProfileStore>(folder.path(), std::move(credentials));
        engine::installProfileStore(store.get());
        Launcher::player.reset();
        engine::Log::instance().clearSecrets();
        engine::Log::instance().startCapture();
        createPersistentObjects(world);
    }
    void TearDown() override {
        engine::Log::instance().stopCapture();
        engine::installProfileStore(nullptr);
    }

    TitleInfo& addTitleScreen() { return world.createObject("title").addComponent<TitleInfo>(); }
    UTCP& wallet() { return *UTCP::Instance; }
    bool logged(std::string_view fragment) const { return engine::Log::instance().capturedContains(fragment); }

    // Members are destroyed in reverse order: the world and its components go first, then the
    // store, then the folder it was given.
    engine::test::TempFolder folder;
    engine::MemoryCredentialStore* credentialStore = nullptr;
    std::unique_ptr<engine::ProfileStore> store;
    engine::World world;
};

}  // namespace game::test
