// Which credential store the game gets: the file when asked for or when no Secret Service
// answers (including a bus that accepts the connection and then never replies), and the
// Secret Service itself when one is running.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/store/credential_store.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

class CredentialStoreChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::instance().startCapture(); }
    void TearDown() override { Log::instance().stopCapture(); }
    test::TempFolder folder_;
};

TEST_F(CredentialStoreChoiceTest, FileIsForcedWithoutAskingTheSecretService) {
    test::ScopedEnvironment forced("GASPOL_CREDENTIALS", "file");
    test::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_.file("no-bus"));
    auto store = openCredentialStore(folder_.path());
    ASSERT_NE(store, nullptr);
    EXPECT_STREQ(store->kind(), "file");
    auto* file = dynamic_cast<FileCredentialStore*>(store.get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->path(), folder_.file("credentials.json"));
    EXPECT_TRUE(Log::instance().capturedContains("credential store: file"));
    EXPECT_FALSE(Log::instance().capturedContains("secret service"));
}

TEST_F(CredentialStoreChoiceTest, WithoutASessionBusTheFileIsChosen) {
    test::ScopedEnvironment automatic("GASPOL_CREDENTIALS", std::nullopt);
    test::ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    EXPECT_EQ(openSecretServiceCredentialStore(), nullptr);
    auto store = openCredentialStore(folder_.path());
    EXPECT_STREQ(store->kind(), "file");
    EXPECT_TRUE(Log::instance().capturedContains("credential store: file"));
}

// A socket that takes connections (the kernel queues them) but never says a word: the
// probe has to give up on its own deadline instead of waiting for D-Bus's.
TEST_F(CredentialStoreChoiceTest, SilentBusIsGivenUpWithinTheProbeDeadline) {
    const std::string socketPath = folder_.file("silent-bus");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    test::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socketPath);

    const auto started = std::chrono::steady_clock::now();
    auto store = openSecretServiceCredentialStore();
    const auto waited = std::chrono::steady_clock::now() - started;
    ::close(listener);

    EXPECT_EQ(store, nullptr);
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_TRUE(Log::instance().capturedContains("secret service unavailable"));
}

// Runs only where a Secret Service answers (a desktop session, or a CI job that starts one).
// The key is private to this test so a developer's real password is never touched.
TEST_F(CredentialStoreChoiceTest, SecretServiceRoundTripsBinaryValues) {
    auto store = openSecretServiceCredentialStore();
    if (!store) GTEST_SKIP() << "no Secret Service answers here";
    EXPECT_STREQ(store->kind(), "secret-service");
    const std::string key = "gaspol-test-" + std::to_string(::getpid());
    const std::string value("kata\0sandi ü", 13);

    store->set(key, value);
    EXPECT_EQ(store->get(key), value);
    store->set(key, "replaced");
    EXPECT_EQ(store->get(key), "replaced");
    store->remove(key);
    EXPECT_FALSE(store->get(key).has_value());
    EXPECT_FALSE(Log::instance().capturedContains("kata"));

    test::ScopedEnvironment automatic("GASPOL_CREDENTIALS", std::nullopt);
    EXPECT_STREQ(openCredentialStore(folder_.path())->kind(), "secret-service");
    EXPECT_TRUE(Log::instance().capturedContains("credential store: secret-service"));
}

}  // namespace
}  // namespace engine
