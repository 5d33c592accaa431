// Every reader of JSON from outside (server answers, files in the profile folder) against
// texts too deep or too large: each must refuse them as unreadable, and read the same record
// once the bad part is gone, so a refusal is the limit at work and not a broken reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/json/bounded_json.h"
#include "engine/store/credential_store.h"
#include "game/backend/env.h"
#include "game/backend/records.h"
#include "game/profile/item_list.h"
#include "game/profile/player_info.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Builds a JSON number wrapped in `levels` objects: 2 gives {"a":{"a":0}}. Each level costs five
// characters to open and one to close, which with the single 0 makes the reserved levels * 6 + 1.
// The text is built by a loop, so building 50,000 levels uses no deep recursion of its own.
std::string nestedObjects(int levels) {
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 6 + 1);
    for (int i = 0; i < levels; ++i) text += R"({"a":)";
    text += "0";
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

// A scratch folder for the readers of files.
class ScratchFolder {
public:
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    ScratchFolder() : path_(fs::temp_directory_path() / ("outside-json-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    // Removes the folder with whatever was written into it, so anything that reads its files must
    // be finished by then.
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string file = (path_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the mode is changed and the path handed to a reader. Truncating lets one name be
        // reused for text after text.
        std::ofstream(file, std::ios::trunc) << text;
        ::chmod(file.c_str(), 0600);
        return file;
    }

private:
    fs::path path_;
};

// One reader under test as a pair of closures. `reads` has to answer false on refused text instead
// of throwing, and the field it checks must hold a value that a record left at its defaults would
// not have.
struct Reader {
    const char* name;
    // The reader's record with `extra` under a key it ignores.
    std::function<std::string(const std::string& extra)> record;
    // True when the reader read the record (its own fields came through).
    std::function<bool(const std::string& text)> reads;
};

TEST(OutsideJson, EveryReaderRefusesTextsBeyondTheLimits) {
    // Declared before `readers`, whose closures hold a reference to it; locals are destroyed in
    // reverse order, so the folder outlives them.
    const ScratchFolder folder;
    const std::vector<Reader> readers = {
        {"login answer (player record)", [](const std::string& x) { return R"({"user_id":5,"name":"Budi","x":)" + x + "}"; },
         [](const std::string& t) { return PlayerInfo::fromJson(t).user_id == 5; }},
        {"stored item list", [](const std::string& x) { return R"({"motor":[2],"x":)" + x + "}"; },
         [](const std::string& t) { return ItemList::fromJson(t).motor == std::vector<int>{2}; }},
        {"sign-up and purchase answer", [](const std::string& x) { return R"({"success":true,"x":)" + x + "}"; },
         [](const std::string& t) { return Response::fromJson(t).success; }},
        {"rankings answer", [](const std::string& x) { return R"({"result":"1. Budi","x":)" + x + "}"; },
         [](const std::string& t) { return JokiResponse::fromJson(t).result == "1. Budi"; }},
        {"news answer", [](const std::string& x) { return R"({"info":true,"id":3,"x":)" + x + "}"; },
         [](const std::string& t) { return PesanDeveloper::fromJson(t).id == 3; }},
        {"duel opponent answer", [](const std::string& x) { return R"({"user_id":9,"x":)" + x + "}"; },
         [](const std::string& t) { return Carilawanresponse::fromJson(t).user_id == 9; }},
        {"duel room answer", [](const std::string& x) { return R"({"room":"arena","x":)" + x + "}"; },
         [](const std::string& t) {
             // A refusal comes back as an empty result here, so it is tested before the room is
             // looked at.
             const auto room = MainGilaRoom::tryParse(t);
             return room && room->room == "arena";
         }},
        {"settings.json", [](const std::string& x) { return R"({"ghost":false,"x":)" + x + "}"; },
         [&folder](const std::string& t) {
             // Env's state is static and shared by the whole program. Resetting before and after
             // the read keeps an earlier file from answering for this one, and this one from
             // reaching later tests.
             Env::reset();
             Env::useSettingsFile(folder.write("settings.json", t));
             // The record stores false on purpose: the check tells a read file from a refused one
             // only because an unread flag does not compare equal to false.
             const bool read = Env::flag("ghost") == false;
             Env::reset();
             return read;
         }},
        {"credential file", [](const std::string& x) { return R"({"password":"rahasia","x":)" + x + "}"; },
         [&folder](const std::string& t) {
             return engine::FileCredentialStore(folder.write("credentials.json", t)).get("password") == "rahasia";
         }},
    };
    struct Bad {
        const char* why;
        std::string extra;
    };
    // The record around `extra` is itself one level, so kMaxJsonDepth nested objects make the
    // whole text one level too deep. The long string passes the byte limit by its content alone,
    // before quotes and record are counted.
    const Bad bad[] = {
        {"one level past the depth limit", nestedObjects(engine::kMaxJsonDepth)},
        {"30,000 levels: would be stored and written back", nestedObjects(30'000)},
        {"50,000 levels: overflows the stack when written back", nestedObjects(50'000)},
        {"a text past the size limit", "\"" + std::string(engine::kMaxJsonBytes, 'x') + "\""},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        EXPECT_TRUE(reader.reads(reader.record("0"))) << "the record itself reads";
        // With the record's own object this comes to exactly kMaxJsonDepth levels, which must
        // still read. Together with the first bad row it pins the limit from both sides.
        EXPECT_TRUE(reader.reads(reader.record(nestedObjects(engine::kMaxJsonDepth - 1)))) << "at the depth limit";
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.why);
            EXPECT_FALSE(reader.reads(reader.record(b.extra)));
        }
    }
}

}  // namespace
}  // namespace game
