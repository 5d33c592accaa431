// Checking a game-services sign-in: the client's proof that the platform signed this player
// in, which the server checks before it lets the sign-in log in or create an account. The
// player id alone proves nothing (anyone can learn it), so it is never taken as proof.
//
// `SharedKeyVerifier` checks the desktop platform's proof, the hex HMAC-SHA256 of the e-mail
// under a key the server shares with it (the player's "game_services/signing.key", or a copy,
// given with --game-services-key FILE). A phone platform's check (its server code sent to
// the platform's own service) would be another verifier behind the same interface.
#pragma once

#include <memory>
#include <string>

namespace server {

class GameServicesVerifier {
public:
    virtual ~GameServicesVerifier() = default;
    virtual bool verify(const std::string& email, const std::string& proof) const = 0;
};

class SharedKeyVerifier : public GameServicesVerifier {
public:
    // `keyHex`: 64 hex digits; throws std::invalid_argument otherwise.
    explicit SharedKeyVerifier(const std::string& keyHex);
    ~SharedKeyVerifier() override;
    // Throws std::runtime_error when the file cannot be read, holds no key, or others may read it.
    static std::unique_ptr<SharedKeyVerifier> fromFile(const std::string& path);

    bool verify(const std::string& email, const std::string& proof) const override;

private:
    unsigned char key_[32];
};

}  // namespace server
