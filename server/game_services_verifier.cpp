// See game_services_verifier.h.
#include "server/game_services_verifier.h"

#include <sodium.h>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace server {

// Accepts or refuses a sign-in by the HMAC-SHA256 proof of its e-mail. fromFile checks the key
// file's permissions and reads its text, the constructor decodes that into key_, and verify only
// reads key_ afterwards. The assertion ties the 32 written in the header to libsodium's key size.
static_assert(sizeof(unsigned char[32]) == crypto_auth_hmacsha256_KEYBYTES);

SharedKeyVerifier::SharedKeyVerifier(const std::string& keyHex) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    std::size_t length = 0;
    if (keyHex.size() != sizeof key_ * 2 ||
        sodium_hex2bin(key_, sizeof key_, keyHex.data(), keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof key_) {
        // A constructor that throws never gets its destructor run, so the partly decoded key is
        // wiped here.
        sodium_memzero(key_, sizeof key_);
        throw std::invalid_argument("the game-services key must be 64 hex digits");
    }
}

SharedKeyVerifier::~SharedKeyVerifier() { sodium_memzero(key_, sizeof key_); }

std::unique_ptr<SharedKeyVerifier> SharedKeyVerifier::fromFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot read the game-services key " + path);
    // Any group or other bit refuses the file: 0640 leaves 040 and fails, 0600 leaves 0.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw std::runtime_error("the game-services key " + path + " can be read by other users (it must be 0600)");
    }
    std::ifstream in(path);
    // Reading one word drops a trailing newline; an empty file leaves an empty key, which the
    // constructor refuses by length.
    std::string key;
    in >> key;
    try {
        return std::make_unique<SharedKeyVerifier>(key);
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("the game-services key " + path + " holds no key");
    }
}

bool SharedKeyVerifier::verify(const std::string& email, const std::string& proof) const {
    unsigned char given[crypto_auth_hmacsha256_BYTES];
    std::size_t length = 0;
    if (proof.size() != sizeof given * 2 ||
        sodium_hex2bin(given, sizeof given, proof.data(), proof.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof given) {
        return false;
    }
    // Constant time, so the answer's timing tells nothing about the right proof.
    return crypto_auth_hmacsha256_verify(given, reinterpret_cast<const unsigned char*>(email.data()), email.size(),
                                         key_) == 0;
}

}  // namespace server
