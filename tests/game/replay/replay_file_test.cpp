// The replay file: what is written is read back whole, and every kind of damage is refused
// with the byte where it was found (never a crash, never a read past the end).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/replay/best_runs.h"
#include "game/replay/replay_file.h"
#include "tests/support/file_test_support.h"

namespace game::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A small race: two frame runs, every kind of sample, gear presses, a profile of both kinds.
Replay smallReplay() {
    // The counts and positions in here are relied on by the tests below: two frame runs, three
    // frames, eight samples and a five-letter mode. Change one and the offsets and expected
    // numbers further down must change with it.
    Replay replay;
    // Five letters, so the bytes of the mode fill 13 to 17 and the motorcycle lands at byte 18. A
    // mode of another length would shift every fixed offset after it.
    replay.mode = "resmi";
    replay.playerMotor = 2;
    replay.botGrade = 1;
    replay.stake = 1000;
    // The last word has all 64 bits set, so a writer or reader that dropped the upper half or went
    // through a signed or floating type would change it.
    replay.randomState = {1, 2, 3, 0xFFFFFFFFFFFFFFFFull};
    replay.gameTime = 12.5;
    replay.realTime = 13.25;
    replay.fixedRemainder = 0.015;
    replay.nickname = "Budi";
    replay.userId = 1234567890;
    replay.cleanFinish = 12.345;
    replay.profile = {{"score", false, 1500, ""}, {"name", true, 0, "Budi"}};
    replay.lobbyLog = {"player info revamp  Budi"};
    // Two equal lengths in a row join into one run and the third opens another, so frames ends as
    // {2 of 0.025 s, 1 of 1/60 s}: two runs for three frames.
    replay.addFrame(0.025);
    replay.addFrame(0.025);
    replay.addFrame(1.0 / 60.0);
    InputSample step;
    step.point = SamplePoint::fixedStep;
    step.hasBike = true;
    step.accelFwd = 5.0f;
    step.accelBack = -1.0f;
    step.steerAmount = -0.25f;
    step.brake = true;
    step.shiftUps = 2;
    // The rotation is normalized because the reader refuses a quaternion that is not of unit
    // length, as BadInputValuesAreRefused shows with one of length 2.
    step.pose = {{-65.9f, 0.47f, -8.5f}, glm::normalize(glm::quat(0.9f, 0.0f, 0.43f, 0.0f))};
    InputSample before;
    before.point = SamplePoint::beforeBike;
    before.hasBike = true;
    before.gasPressed = true;
    InputSample after;
    after.point = SamplePoint::afterBike;
    after.hasBike = true;
    after.shiftDowns = 1;
    InputSample empty;  // a fixed step before the motorcycle is spawned
    // The three beforeBike samples stand for the three frames added above. The reader compares the
    // two, so a frame added without its sample makes the whole replay unreadable.
    replay.samples = {empty, before, step, before, after, step, before, after};
    return replay;
}

// Finds where the frame run count begins by encoding a copy without frames and samples. What is
// left after the header is then two 32-bit counts, 4 + 4 = 8 bytes. This holds only while the two
// lists are the last things in the file.
std::size_t headerEnd(const Replay& replay) {
    Replay bare = replay;
    bare.frames.clear();
    bare.samples.clear();
    return encodeReplay(bare).size() - 8;  // the two counts of the empty lists
}

TEST(ReplayFile, WhatIsWrittenIsReadBackWhole) {
    const Replay written = smallReplay();
    const ReplayRead read = decodeReplay(encodeReplay(written));
    // Asserted rather than expected, since the next line dereferences the replay, which is empty
    // when decoding was refused; the reader's own error is printed instead.
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& back = *read.replay;
    EXPECT_EQ(back.mode, written.mode);
    EXPECT_EQ(back.playerMotor, 2);
    EXPECT_EQ(back.botGrade, 1);
    EXPECT_EQ(back.stake, 1000);
    EXPECT_EQ(back.randomState, written.randomState);
    EXPECT_EQ(back.gameTime, 12.5);
    EXPECT_EQ(back.realTime, 13.25);
    EXPECT_EQ(back.fixedRemainder, 0.015);
    EXPECT_EQ(back.nickname, "Budi");
    EXPECT_EQ(back.userId, 1234567890);
    EXPECT_EQ(back.cleanFinish, 12.345);
    // The size must be right before the entries are indexed, so a lost entry ends the test here
    // instead of reading outside the vector.
    ASSERT_EQ(back.profile.size(), 2u);
    EXPECT_EQ(back.profile[0].key, "score");
    EXPECT_EQ(back.profile[0].number, 1500);
    EXPECT_TRUE(back.profile[1].isText);
    EXPECT_EQ(back.profile[1].text, "Budi");
    EXPECT_EQ(back.lobbyLog, written.lobbyLog);
    ASSERT_EQ(back.frames.size(), 2u) << "equal frames share a run";
    EXPECT_EQ(back.frames[0].count, 2u);
    EXPECT_EQ(back.frames[1].seconds, 1.0 / 60.0) << "a frame's length is kept to the bit";
    ASSERT_EQ(back.samples.size(), written.samples.size());
    for (std::size_t i = 0; i < written.samples.size(); ++i) {
        const InputSample& a = written.samples[i];
        const InputSample& b = back.samples[i];
        EXPECT_EQ(a.point, b.point) << i;
        EXPECT_EQ(a.hasBike, b.hasBike) << i;
        EXPECT_EQ(a.shiftUps, b.shiftUps) << i;
        EXPECT_EQ(a.shiftDowns, b.shiftDowns) << i;
        EXPECT_EQ(a.gasPressed, b.gasPressed) << i;
        // The axes, the brake and the pose are compared only for a fixed step with a motorcycle.
        // Samples at the other two points are checked for their point, shifts and gas press alone.
        if (a.point == SamplePoint::fixedStep && a.hasBike) {
            EXPECT_EQ(a.accelFwd, b.accelFwd);
            EXPECT_EQ(a.accelBack, b.accelBack);
            EXPECT_EQ(a.steerAmount, b.steerAmount);
            EXPECT_EQ(a.brake, b.brake);
            EXPECT_EQ(a.pose.position, b.pose.position);
            EXPECT_EQ(a.pose.rotation, b.pose.rotation);
        }
    }
}

TEST(ReplayFile, AFileIsWrittenWholeOrNotAtAll) {
    engine::test::TempFolder folder;
    const std::string path = folder.file("race.replay");
    // An empty string means success; a failure comes back as the text of the error.
    ASSERT_EQ(writeReplayFile(smallReplay(), path), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "the temporary file was renamed";
    const ReplayRead read = readReplayFile(path);
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(read.replay->samples.size(), smallReplay().samples.size());
    // The folders in this path do not exist. The writer neither creates them nor throws, but
    // returns an error the caller can show.
    const std::string refused = writeReplayFile(smallReplay(), folder.file("no/such/folder/race.replay"));
    EXPECT_NE(refused.find("cannot write"), std::string::npos) << refused;
}

TEST(ReplayFile, ReplaysAndKeptRunsAreTheirOwnersAlone) {
    // With a mask of 0 the system takes no permission bits away, so the 0600 and 0700 below must
    // come from the writer and not from the umask of whoever runs the tests. The mask belongs to
    // the whole process, which is why the old one is put back at the end.
    const mode_t previousMask = ::umask(0);  // a umask that would let everyone read
    engine::test::TempFolder folder;
    ASSERT_EQ(writeReplayFile(smallReplay(), folder.file("race.replay")), "");
    EXPECT_EQ(engine::test::fileMode(folder.file("race.replay")), 0600u) << "it carries the nickname";

    Replay run = smallReplay();
    // Checked first because keeping and loading a ghost below only make sense for a mode that has
    // ghosts.
    ASSERT_TRUE(modeKeepsGhost(run.mode));
    run.cleanFinish = 9.5;
    std::string error;
    ASSERT_TRUE(keepBestRun(folder.path(), run, &error)) << error;
    const std::string ghost = ghostPath(folder.path(), run.mode, run.playerMotor);
    EXPECT_EQ(engine::test::fileMode(ghost), 0600u);
    EXPECT_EQ(engine::test::fileMode(std::filesystem::path(ghost).parent_path().string()), 0700u);

    // A kept run another program left readable is tightened when the game reads it.
    ::chmod(ghost.c_str(), 0644);
    // The file was opened up to 0644 just above. Loading it must both succeed and bring the mode
    // back to 0600, so the mode is looked at after the load.
    EXPECT_NE(loadGhost(folder.path(), run.mode, run.playerMotor), nullptr);
    EXPECT_EQ(engine::test::fileMode(ghost), 0600u);
    ::umask(previousMask);
}

// One way of spoiling a good file: the function edits the encoded bytes in place, and the refusal
// must contain the error text somewhere in its message. The reason doubles as the name of the
// test, so no two may come out alike.
struct Damage {
    const char* why;
    std::function<void(Bytes&, const Replay&)> damage;
    const char* error;  // what the refusal says
};
// GoogleTest finds this by the argument's namespace and prints the reason when a case fails, in
// place of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.why; }

// Overwrites four bytes, lowest first, as the file stores its numbers: 3 becomes 03 00 00 00. The
// vector is not grown, so the offset must leave room for all four.
void putU32(Bytes& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
// Takes the bits of the double through memcpy, since reading them through a cast pointer would
// break the aliasing rules, and stores them lowest byte first.
void putF64(Bytes& bytes, std::size_t at, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
// Offsets in the small replay: magic 8, format 4, mode length 1 + "resmi".
constexpr std::size_t kModeLength = 12;
// The mode's length byte is at 12 and its five letters follow, so 13 + 5 = 18.
constexpr std::size_t kMotor = 18;
constexpr std::size_t kBotGrade = 19;
constexpr std::size_t kRandom = 24;
// Past the generator's four 64-bit words (32 bytes) and the two clocks stored as doubles (16
// bytes): 24 + 32 + 16 = 72.
constexpr std::size_t kRemainder = kRandom + 32 + 16;

class ReplayDamage : public ::testing::TestWithParam<Damage> {};

// Each case starts from a good file and spoils it once, so the refusal can only come from that
// damage. Where the expected text names a byte, the place reported is checked too.
TEST_P(ReplayDamage, IsRefusedWithAClearError) {
    const Replay replay = smallReplay();
    Bytes bytes = encodeReplay(replay);
    GetParam().damage(bytes, replay);
    const ReplayRead read = decodeReplay(bytes);
    EXPECT_FALSE(read.replay);
    EXPECT_NE(read.error.find(GetParam().error), std::string::npos) << read.error;
}

// Worked out from the encoder, because the texts and lists of the header vary in length. From here
// the layout is: run count at +0, first run's frame count at +4 and its seconds at +8, 12 bytes
// for each of the two runs, sample count at +28 and first sample at +32.
const std::size_t kFrames = headerEnd(smallReplay());  // the frame run count

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReplayDamage,
    ::testing::Values(
        Damage{"empty file", [](Bytes& b, const Replay&) { b.clear(); }, "not a replay"},
        Damage{"another kind of file", [](Bytes& b, const Replay&) { b[0] = 'P'; }, "not a replay"},
        Damage{"cut inside the magic", [](Bytes& b, const Replay&) { b.resize(5); }, "not a replay"},
        Damage{"newer format", [](Bytes& b, const Replay&) { putU32(b, 8, 3); },
               "made by a newer gaspol (format 3, this one reads up to 1)"},
        Damage{"format 0", [](Bytes& b, const Replay&) { putU32(b, 8, 0); }, "damaged at byte 8"},
        Damage{"cut in the header", [](Bytes& b, const Replay&) { b.resize(30); }, "damaged at byte 30"},
        Damage{"cut in the samples", [](Bytes& b, const Replay&) { b.resize(b.size() - 3); }, "damaged at byte"},
        Damage{"one byte too many", [](Bytes& b, const Replay&) { b.push_back(0); }, "damaged at byte"},
        Damage{"mode longer than any", [](Bytes& b, const Replay&) { b[kModeLength] = 200; },
               "damaged at byte 13"},
        Damage{"a mode without a race scene", [](Bytes& b, const Replay&) { std::memcpy(&b[13], "strit", 5); },
               "damaged at byte 12"},
        Damage{"motorcycle 9", [](Bytes& b, const Replay&) { b[kMotor] = 9; }, "damaged at byte 18"},
        Damage{"bot grade 5", [](Bytes& b, const Replay&) { b[kBotGrade] = 5; }, "damaged at byte 19"},
        Damage{"the generator's dead state",
               [](Bytes& b, const Replay&) { std::fill(b.begin() + kRandom, b.begin() + kRandom + 32, 0); },
               "damaged at byte 24"},
        Damage{"a clock that is not a number",
               [](Bytes& b, const Replay&) { putF64(b, kRemainder, std::numeric_limits<double>::quiet_NaN()); },
               "damaged at byte"},
        Damage{"frame runs beyond the file", [](Bytes& b, const Replay&) { putU32(b, kFrames, 0x00FFFFFF); },
               "damaged at byte"},
        Damage{"a frame of no length", [](Bytes& b, const Replay&) { putF64(b, kFrames + 8, 0.0); },
               "damaged at byte"},
        Damage{"a frame of two seconds", [](Bytes& b, const Replay&) { putF64(b, kFrames + 8, 2.0); },
               "damaged at byte"},
        Damage{"more samples than bytes", [](Bytes& b, const Replay&) { putU32(b, kFrames + 4 + 24, 0x7FFFFFFF); },
               "damaged at byte"},
        Damage{"a sample point that does not exist",
               [](Bytes& b, const Replay&) { b[kFrames + 4 + 24 + 4] = 0x03; }, "damaged at byte"},
        Damage{"a frame more than the samples show", [](Bytes& b, const Replay&) { putU32(b, kFrames + 4, 3); },
               "damaged at byte"}),
    [](const ::testing::TestParamInfo<Damage>& param) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so "bot grade 5"
        // becomes "bot_grade_5". The cast matters because isalnum is undefined for a negative
        // char.
        std::string name;
        for (const char* c = param.param.why; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// Every cut of a good file is refused, never read past its end.
TEST(ReplayFile, EveryCutIsRefused) {
    const Bytes whole = encodeReplay(smallReplay());
    // Goes from the empty file up to one byte short of the whole; the full length is left out
    // because it decodes well.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(decodeReplay(cut).replay) << "cut at " << length;
    }
}

TEST(ReplayFile, BadInputValuesAreRefused) {
    Replay replay = smallReplay();
    // Sample 2 is the first fixed step with a motorcycle, so its axes and pose are in use. The
    // encoder writes the bad value without complaint, and it is the reader that refuses it.
    replay.samples[2].accelFwd = std::numeric_limits<float>::infinity();
    EXPECT_NE(decodeReplay(encodeReplay(replay)).error.find("damaged at byte"), std::string::npos);
    // Starts again from a good replay, otherwise the infinity would still be there and the bad
    // rotation would prove nothing.
    replay = smallReplay();
    replay.samples[2].pose.rotation = glm::quat(2.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(decodeReplay(encodeReplay(replay)).error.find("damaged at byte"), std::string::npos);
}

}  // namespace
}  // namespace game::test
