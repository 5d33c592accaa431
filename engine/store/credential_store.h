// The protected credential store: where secrets the player gave us (the account password)
// are kept, away from the plain profile database.
//
// Three implementations:
//  - SecretServiceCredentialStore: the desktop Secret Service (libsecret), used when a
//    session bus is there and the service answers within a short time limit;
//  - FileCredentialStore: a JSON file in the profile folder that only its owner may read or
//    write (mode 0600, re-applied on every write, refused when group or others can reach it);
//  - MemoryCredentialStore: for tests.
// `openCredentialStore` picks the first that works. No implementation logs a value or a hash
// of it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    virtual void set(std::string_view key, std::string_view value) = 0;  // durable on return
    virtual void remove(std::string_view key) = 0;
    virtual const char* kind() const = 0;  // "secret-service", "file", "memory"
};

class MemoryCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    const char* kind() const override { return "memory"; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

class FileCredentialStore final : public CredentialStore {
public:
    explicit FileCredentialStore(std::string path);  // "credentials.json" in the profile folder
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void remove(std::string_view key) override;
    const char* kind() const override { return "file"; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Returns nullptr when no Secret Service answers (no session bus, no service, time-out).
std::unique_ptr<CredentialStore> openSecretServiceCredentialStore();

// The Secret Service when one answers, else the owner-only file in `profileFolder`.
// GASPOL_CREDENTIALS=file skips the Secret Service (tests, CI, headless machines).
std::unique_ptr<CredentialStore> openCredentialStore(const std::string& profileFolder);

}  // namespace engine
