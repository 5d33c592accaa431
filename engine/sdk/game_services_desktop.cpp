// See game_services_desktop.h.
#include "engine/sdk/game_services_desktop.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/json/bounded_json.h"

namespace engine {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Answers sign-in, score and achievement requests for one local player, held in memory and
// mirrored to JSON files. The constructor loads the files; authenticate gives the player a proof,
// and reports and score look-ups succeed only while that proof is set. An accepted report changes
// the maps and saves before the call returns, while its answer is posted to the event queue and
// arrives later. Screens are snapshots posted the same way.
constexpr std::size_t kKeyBytes = crypto_auth_hmacsha256_KEYBYTES;

// sodium_bin2hex also writes a terminating NUL, so the buffer has room for it and pop_back drops
// it: 8 bytes need 17 characters and leave 16.
std::string toHex(const unsigned char* bytes, std::size_t count) {
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

// A missing file gives nothing and no warning, as on a first run; one that cannot be parsed or is
// not an object at the top is logged first.
std::optional<Json> readJson(const std::string& file) {
    if (std::error_code absent; !std::filesystem::exists(file, absent)) return std::nullopt;
    BoundedJson read = readBoundedJsonFile(file);
    if (!read.isObject()) {
        logWarning("game services: ", file, " unreadable (", read.ok() ? "not an object" : read.refusal,
                   "); ignoring it");
        return std::nullopt;
    }
    return std::move(read.value);
}

// A member of the wrong type reads as absent: these files are the user's to edit, and a
// mistyped one must not stop the game (Json::value throws on a type mismatch).
std::string textOr(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
long long wholeOr(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

// Written beside and renamed over, so a crash leaves the old file or the new one.
void writeFile(const std::string& file, const std::string& text, mode_t mode) {
    const std::string temporary = file + ".tmp";
    // The mode given to open applies only to a file it creates and is cut by the umask, so fchmod
    // sets it again in case a temporary file was left from before.
    const int fd = ::open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) {
        logWarning("game services: cannot write ", file);
        return;
    }
    ::fchmod(fd, mode);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fsync(fd);
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) logWarning("game services: cannot write ", file);
}

}  // namespace

DesktopGameServices::DesktopGameServices(PlatformEvents& events, std::string folder, std::string playerName)
    : events_(events), folder_(std::move(folder)), playerName_(std::move(playerName)) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure.
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    load();
}

std::string DesktopGameServices::keyPath(const std::string& folder) {
    return (fs::path(folder) / "game_services" / "signing.key").string();
}

std::string DesktopGameServices::path(const char* file) const {
    return (fs::path(folder_) / "game_services" / file).string();
}

// The key text must be 64 hex digits and decode to exactly 32 bytes; with no end pointer given,
// sodium_hex2bin fails on a stray character. An empty result is no proof, which localPlayer treats
// as not signed in.
std::string DesktopGameServices::signPlayer(const std::string& keyHex, const std::string& email) {
    unsigned char key[kKeyBytes];
    std::size_t length = 0;
    if (keyHex.size() != kKeyBytes * 2 ||
        sodium_hex2bin(key, sizeof key, keyHex.data(), keyHex.size(), nullptr, &length, nullptr) != 0 ||
        length != kKeyBytes) {
        return {};
    }
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256(mac, reinterpret_cast<const unsigned char*>(email.data()), email.size(), key);
    sodium_memzero(key, sizeof key);
    return toHex(mac, sizeof mac);
}

std::optional<std::string> DesktopGameServices::signingKey() {
    const std::string file = keyPath(folder_);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        // Any group or other bit refuses the key: 0600 passes, 0640 does not.
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            logWarning("game services: ", file, " can be read by other users; not signing with it (it must be 0600)");
            return std::nullopt;
        }
        std::ifstream in(file);
        // Reading with >> stops at white space, so the newline written after the key does not
        // count in the length check.
        std::string key;
        in >> key;
        if (key.size() != kKeyBytes * 2) {
            logWarning("game services: ", file, " holds no key");
            return std::nullopt;
        }
        return key;
    }
    unsigned char key[kKeyBytes];
    randombytes_buf(key, sizeof key);
    const std::string hex = toHex(key, sizeof key);
    sodium_memzero(key, sizeof key);
    makePrivateFolders(fs::path(file).parent_path().string());
    writeFile(file, hex + "\n", 0600);
    return hex;
}

void DesktopGameServices::load() {
    if (const auto player = readJson(path("player.json"))) {
        GameServicesPlayer loaded;
        loaded.id = textOr(*player, "id");
        loaded.name = textOr(*player, "name");
        loaded.email = textOr(*player, "email");
        // Both are needed to count as a stored player: the e-mail is what gets signed and the id
        // is the key in the score maps. A missing name is accepted.
        if (!loaded.id.empty() && !loaded.email.empty()) player_ = loaded;
    }
    // Signed in only once the sign-in says so; the stored player is who that will be.
    if (player_) player_->proof.clear();
    if (const auto boards = readJson(path("leaderboards.json"))) {
        for (const auto& [board, scores] : boards->items()) {
            if (!scores.is_object()) continue;
            for (const auto& [id, entry] : scores.items()) {
                if (entry.is_object()) boards_[board][id] = {textOr(entry, "name"), wholeOr(entry, "score")};
            }
        }
    }
    if (const auto achievements = readJson(path("achievements.json"))) {
        for (const auto& [id, percent] : achievements->items()) {
            if (percent.is_number()) achievements_[id] = percent.get<double>();
        }
    }
}

// Rewrites the files from memory on each call. The proof is left out of player.json, so after a
// restart the player is known but must authenticate again to get one.
void DesktopGameServices::save() const {
    makePrivateFolders(fs::path(path("player.json")).parent_path().string());
    if (player_) {
        writeFile(path("player.json"), Json{{"id", player_->id}, {"name", player_->name}, {"email", player_->email}}.dump(2),
                  0600);
    }
    // Starts as an object because a default Json is null, which readJson would refuse on the next
    // load if no board exists yet.
    Json boards = Json::object();
    for (const auto& [board, scores] : boards_) {
        for (const auto& [id, entry] : scores) boards[board][id] = Json{{"name", entry.first}, {"score", entry.second}};
    }
    writeFile(path("leaderboards.json"), boards.dump(2), 0600);
    Json achievements = Json::object();
    for (const auto& [id, percent] : achievements_) achievements[id] = percent;
    writeFile(path("achievements.json"), achievements.dump(2), 0600);
}

// A stored player signs in whether or not prompting is allowed. Without one, a quiet call answers
// Canceled and an interactive call makes the player, after which quiet calls succeed too as long
// as the key can be used.
void DesktopGameServices::authenticate(bool mayPrompt, SignInDone done) {
    std::optional<GameServicesPlayer> known = player_;
    SignInStatus status = SignInStatus::Success;
    if (!known && !mayPrompt) {
        status = SignInStatus::Canceled;  // nobody has signed in on this machine yet
    } else {
        if (!known) {
            unsigned char bytes[8];
            randombytes_buf(bytes, sizeof bytes);
            GameServicesPlayer made;
            made.id = "local-" + toHex(bytes, sizeof bytes);
            made.name = playerName_.empty() ? "Rider" : playerName_;
            made.email = made.id + "@players.local";
            known = made;
        }
        // The key is fetched before player_ is assigned and saved, so when it is refused a newly
        // made player is dropped and nothing is stored.
        const auto key = signingKey();
        if (!key) {
            status = SignInStatus::Failed;
            known.reset();
        } else {
            known->proof = signPlayer(*key, known->email);
            player_ = known;
            save();
        }
    }
    const std::optional<GameServicesPlayer> result = status == SignInStatus::Success ? player_ : std::nullopt;
    events_.post([done = std::move(done), status, result] {
        if (done) done(status, result);
    });
}

void DesktopGameServices::reportScore(const std::string& leaderboardId, long long score, ReportDone done) {
    const bool ok = player_ && !player_->proof.empty() && !leaderboardId.empty();
    if (ok) {
        auto& entry = boards_[leaderboardId][player_->id];
        entry.first = player_->name;
        entry.second = std::max(entry.second, score);
        save();
    }
    events_.post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void DesktopGameServices::reportProgress(const std::string& achievementId, double percent, ReportDone done) {
    const bool ok = player_ && !player_->proof.empty() && !achievementId.empty();
    if (ok) {
        double& kept = achievements_[achievementId];
        // Progress never goes down and stays within 0 to 100: 40 then 25 keeps 40, and 130 becomes
        // 100.
        kept = std::clamp(std::max(kept, percent), 0.0, 100.0);
        save();
    }
    events_.post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

// The map yields players in id order and the stable sort keeps that order among equal scores, so
// ties come out the same each time. Ranks follow position and are not shared: scores 80, 80, 50
// get ranks 1, 2, 3.
std::vector<LeaderboardScore> DesktopGameServices::ranked(const std::string& leaderboardId) const {
    std::vector<LeaderboardScore> scores;
    const auto board = boards_.find(leaderboardId);
    if (board == boards_.end()) return scores;
    for (const auto& [id, entry] : board->second) scores.push_back({id, entry.first, entry.second, 0});
    std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < scores.size(); ++i) scores[i].rank = static_cast<int>(i) + 1;
    return scores;
}

void DesktopGameServices::loadScores(const std::string& leaderboardId, ScoresLoaded done) {
    const bool ok = player_ && !player_->proof.empty();  // like a phone: no look-up before sign-in
    // The list is built now, not at delivery, so a score reported after this call is missing from
    // the answer.
    events_.post([done = std::move(done), ok, scores = ok ? ranked(leaderboardId) : std::vector<LeaderboardScore>{}] {
        if (done) done(ok, scores);
    });
}

void DesktopGameServices::showLeaderboard(const std::string& leaderboardId) {
    // The scores are copied now but the handler is looked up at delivery, so one set in between
    // still gets the screen. The event holds this, so the object must outlive it.
    events_.post([this, screen = LeaderboardScreen{leaderboardId, ranked(leaderboardId)}] {
        if (onLeaderboardScreen) onLeaderboardScreen(screen);
    });
}

void DesktopGameServices::showAchievements() {
    std::vector<AchievementState> states;
    for (const auto& [id, percent] : achievements_) states.push_back({id, percent});
    events_.post([this, states = std::move(states)] {
        if (onAchievementsScreen) onAchievementsScreen(states);
    });
}

}  // namespace engine
