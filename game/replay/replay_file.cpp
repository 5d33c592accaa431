// Writing and reading replay files. See replay_file.h.
#include "game/replay/replay_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/private_files.h"

namespace game {

namespace {

// Turns a Replay into bytes and back, and moves those bytes to and from disk. Writer and Reader
// handle single little-endian fields; encodeReplay and the read functions go through the same
// fields in the same order, so a change to one side needs the matching change to the other. Where
// the writer cuts texts and lists, it uses the limits the reader checks. The reader expects
// damage: the first bad field fixes the reported offset, and a failed decode returns an error text
// instead of a partial replay.
constexpr char kMagic[8] = {'G', 'A', 'S', 'P', 'O', 'L', 'R', 'P'};
// Bounds of what a file may say. A race gives up after 120 s, but a game's race has no such
// limit, so the counts leave room for hours.
constexpr std::size_t kMaxMode = 16;
// This, kMaxMode and kMaxKey need to stay below 256, because shortText stores the length in one
// byte.
constexpr std::size_t kMaxNickname = 64;
constexpr std::size_t kMaxKey = 64;
// longText stores a 16-bit length, so this and kMaxLogLine have to stay at or below 65535.
constexpr std::size_t kMaxText = 1024;
constexpr std::size_t kMaxProfileValues = 256;
constexpr std::size_t kMaxLogLines = 512;
constexpr std::size_t kMaxLogLine = 4096;
// 4194304 runs of up to 4294967295 frames add up to less than 2^54, so frameCount() cannot
// overflow its 64 bits.
constexpr std::uint32_t kMaxFrameRuns = 1u << 22;
constexpr std::uint32_t kMaxSamples = 1u << 26;
constexpr float kMaxInput = 10.0f;        // the throttle is 5 on a manual box, -4 held
constexpr float kMaxCoordinate = 1.0e5f;  // metres from the origin
constexpr double kMaxClock = 1.0e9;       // seconds: decades of play
constexpr std::int64_t kMaxCount = 1ll << 50;  // frames or steps

// Tag byte of a sample.
constexpr std::uint8_t kPointMask = 0x03;
// On a fixed step this bit also decides whether the 41 bytes of inputs and pose follow.
constexpr std::uint8_t kHasBike = 0x04;
constexpr std::uint8_t kHasShifts = 0x08;
constexpr std::uint8_t kGasPressed = 0x10;
// The bits left over by the mask and flags above (0x03 + 0x04 + 0x08 + 0x10 = 0x1F); readSample
// refuses a tag with one of them set.
constexpr std::uint8_t kUnknownBits = 0xE0;

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) { little(v, 2); }
    void u32(std::uint32_t v) { little(v, 4); }
    void u64(std::uint64_t v) { little(v, 8); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // The exact bits are kept, not a rounded value: ReplayDriver compares poses with !=, so a
    // difference in the last digit would count as parted from the race.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    void shortText(const std::string& text) {  // lengths are bounded below 256 by the writer's callers
        u8(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    void longText(const std::string& text) {
        u16(static_cast<std::uint16_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

private:
    void little(std::uint64_t v, int size) {
        // Lowest byte first, whatever the machine's own order: 0x0102 with size 2 gives 02, then
        // 01.
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads forward; the first failure keeps the offset where it happened and every later read
// fails too, so a decoder can check once at the end of a section.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool ok() const { return !failedAt_; }
    std::size_t failedAt() const { return *failedAt_; }
    std::size_t at() const { return at_; }
    std::size_t left() const { return bytes_.size() - at_; }
    void fail(std::size_t offset) {
        // The first offset wins, so checks that fail merely because earlier reads returned 0 do
        // not hide the real place.
        if (!failedAt_) failedAt_ = offset;
    }
    std::uint8_t u8() { return static_cast<std::uint8_t>(little(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(little(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    float f32() { return std::bit_cast<float>(u32()); }
    double f64() { return std::bit_cast<double>(u64()); }
    std::string text(std::size_t length, std::size_t maxLength) {
        if (length > maxLength) fail(at_);
        if (!ok()) return {};
        if (length > left()) {
            fail(bytes_.size());
            return {};
        }
        std::string out(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return out;
    }
    // A value read at `offset` that is out of its range.
    template <typename T>
    T check(T value, bool good, std::size_t offset) {
        // The value is returned even when it is bad, so callers carry on, and ok() has to be asked
        // before the result is used.
        if (!good) fail(offset);
        return value;
    }

private:
    std::uint64_t little(int size) {
        if (!ok()) return 0;
        if (left() < static_cast<std::size_t>(size)) {
            // A file that ends inside a field is reported at its end: a 10-byte file, cut within
            // the 4-byte format number, gives byte 10.
            fail(bytes_.size());
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += static_cast<std::size_t>(size);
        return v;
    }
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
    // Optional, because 0 is a possible offset and could not stand for "no failure".
    std::optional<std::size_t> failedAt_;
};

float inputValue(Reader& in) {
    const std::size_t offset = in.at();
    const float v = in.f32();
    return in.check(v, std::isfinite(v) && std::abs(v) <= kMaxInput, offset);
}

float coordinate(Reader& in, float bound) {
    const std::size_t offset = in.at();
    const float v = in.f32();
    return in.check(v, std::isfinite(v) && std::abs(v) <= bound, offset);
}

// A sample is a tag byte followed by just the parts the tag announces: 1 byte for a frame point
// without presses, 42 for a fixed step with the motorcycle, and 2 more when gears were pressed.
void writeSample(Writer& out, const InputSample& sample) {
    // One bit covers both counts, so a single upshift is stored as 1 and 0.
    const bool shifts = sample.shiftUps != 0 || sample.shiftDowns != 0;
    std::uint8_t tag = static_cast<std::uint8_t>(sample.point);
    if (sample.hasBike) tag |= kHasBike;
    if (shifts) tag |= kHasShifts;
    if (sample.point == SamplePoint::beforeBike && sample.gasPressed) tag |= kGasPressed;
    out.u8(tag);
    if (shifts) {
        out.u8(sample.shiftUps);
        out.u8(sample.shiftDowns);
    }
    if (sample.point == SamplePoint::fixedStep && sample.hasBike) {
        out.f32(sample.accelFwd);
        out.f32(sample.accelBack);
        out.f32(sample.steerAmount);
        out.u8(sample.brake ? 1 : 0);
        out.f32(sample.pose.position.x);
        out.f32(sample.pose.position.y);
        out.f32(sample.pose.position.z);
        out.f32(sample.pose.rotation.w);
        out.f32(sample.pose.rotation.x);
        out.f32(sample.pose.rotation.y);
        out.f32(sample.pose.rotation.z);
    }
}

InputSample readSample(Reader& in) {
    InputSample sample;
    const std::size_t offset = in.at();
    const std::uint8_t tag = in.u8();
    const std::uint8_t point = tag & kPointMask;
    // 0x15 is the throttle pressed before the motorcycle's frame, with the motorcycle present
    // (0x01 + 0x04 + 0x10). 0x12 is refused for a throttle bit at afterBike, and 0x03 for a point
    // that does not exist.
    in.check(tag, point <= 2 && (tag & kUnknownBits) == 0 &&
                      ((tag & kGasPressed) == 0 || point == static_cast<std::uint8_t>(SamplePoint::beforeBike)),
             offset);
    sample.point = static_cast<SamplePoint>(point);
    sample.hasBike = (tag & kHasBike) != 0;
    sample.gasPressed = (tag & kGasPressed) != 0;
    if (tag & kHasShifts) {
        sample.shiftUps = in.u8();
        sample.shiftDowns = in.u8();
    }
    if (sample.point == SamplePoint::fixedStep && sample.hasBike) {
        sample.accelFwd = inputValue(in);
        sample.accelBack = inputValue(in);
        sample.steerAmount = inputValue(in);
        const std::size_t brakeAt = in.at();
        const std::uint8_t brake = in.u8();
        sample.brake = in.check(brake, brake <= 1, brakeAt) == 1;
        sample.pose.position.x = coordinate(in, kMaxCoordinate);
        sample.pose.position.y = coordinate(in, kMaxCoordinate);
        sample.pose.position.z = coordinate(in, kMaxCoordinate);
        const std::size_t turnAt = in.at();
        sample.pose.rotation.w = coordinate(in, 1.01f);
        sample.pose.rotation.x = coordinate(in, 1.01f);
        sample.pose.rotation.y = coordinate(in, 1.01f);
        sample.pose.rotation.z = coordinate(in, 1.01f);
        const float length = glm::length(sample.pose.rotation);
        // A rotation has to be of unit length within 0.001: (1, 0.01, 0, 0) has length 1.00005 and
        // passes, (1, 0.05, 0, 0) has about 1.00125 and fails. After an earlier failure the parts
        // may be zeros, so the length is not judged.
        in.check(length, in.ok() ? std::abs(length - 1.0f) < 1e-3f : true, turnAt);
    }
    return sample;
}

}  // namespace

// Texts, profile values and log lines over the limits are cut silently, so decoding can return
// less than was encoded; frames and samples are written whole.
std::vector<std::uint8_t> encodeReplay(const Replay& replay) {
    Writer out;
    // An estimate to save reallocations, not a limit: samples take 1 to 44 bytes.
    out.bytes.reserve(64 + replay.samples.size() * 16);
    out.bytes.insert(out.bytes.end(), std::begin(kMagic), std::end(kMagic));
    out.u32(kReplayFormat);
    out.shortText(replay.mode.substr(0, kMaxMode));
    out.u8(static_cast<std::uint8_t>(replay.playerMotor));
    out.u8(static_cast<std::uint8_t>(replay.botGrade));
    out.i32(replay.stake);
    for (std::uint64_t word : replay.randomState) out.u64(word);
    out.f64(replay.gameTime);
    out.f64(replay.realTime);
    out.f64(replay.fixedRemainder);
    out.u64(static_cast<std::uint64_t>(replay.framesBefore));
    out.u64(static_cast<std::uint64_t>(replay.fixedStepsBefore));
    out.shortText(replay.nickname.substr(0, kMaxNickname));
    out.i32(replay.userId);
    out.f64(replay.cleanFinish);
    // The count written is the cut one; with the full size the reader would look for entries that
    // are not there.
    const std::size_t values = std::min(replay.profile.size(), kMaxProfileValues);
    out.u16(static_cast<std::uint16_t>(values));
    for (std::size_t i = 0; i < values; ++i) {
        const ProfileValue& value = replay.profile[i];
        out.shortText(value.key.substr(0, kMaxKey));
        out.u8(value.isText ? 1 : 0);
        if (value.isText) {
            out.longText(value.text.substr(0, kMaxText));
        } else {
            out.i32(value.number);
        }
    }
    const std::size_t lines = std::min(replay.lobbyLog.size(), kMaxLogLines);
    out.u16(static_cast<std::uint16_t>(lines));
    for (std::size_t i = 0; i < lines; ++i) out.longText(replay.lobbyLog[i].substr(0, kMaxLogLine));
    out.u32(static_cast<std::uint32_t>(replay.frames.size()));
    for (const FrameRun& run : replay.frames) {
        out.u32(run.count);
        out.f64(run.seconds);
    }
    out.u32(static_cast<std::uint32_t>(replay.samples.size()));
    for (const InputSample& sample : replay.samples) writeSample(out, sample);
    // A member is not moved out on return by itself; without std::move the whole buffer would be
    // copied.
    return std::move(out.bytes);
}

namespace {

// The race's start: mode, motorcycles, stake, the generator and the clocks, the player.
void readStart(Reader& in, Replay& replay) {
    std::size_t offset = in.at();
    // The length byte is read first, as the argument; offset points at it, so an unknown mode is
    // reported there.
    replay.mode = in.text(in.u8(), kMaxMode);
    in.check(0, !in.ok() || isRecordedMode(replay.mode), offset);
    offset = in.at();
    replay.playerMotor = in.u8();
    in.check(0, replay.playerMotor <= 3, offset);
    offset = in.at();
    replay.botGrade = in.u8();
    in.check(0, replay.botGrade <= 2, offset);
    offset = in.at();
    replay.stake = in.i32();
    in.check(0, replay.stake >= 0, offset);
    offset = in.at();
    for (std::uint64_t& word : replay.randomState) word = in.u64();
    in.check(0, replay.randomState != std::array<std::uint64_t, 4>{}, offset);
    for (double* clock : {&replay.gameTime, &replay.realTime, &replay.fixedRemainder}) {
        offset = in.at();
        *clock = in.f64();
        in.check(0, std::isfinite(*clock) && *clock >= 0.0 && *clock < kMaxClock, offset);
    }
    // offset still points at fixedRemainder because that clock comes last in the list above, so
    // the order there matters.
    in.check(0, replay.fixedRemainder < 1.0, offset);
    for (std::int64_t* count : {&replay.framesBefore, &replay.fixedStepsBefore}) {
        offset = in.at();
        *count = static_cast<std::int64_t>(in.u64());
        // A stored value with the top bit set turns negative in the cast and is caught here.
        in.check(0, *count >= 0 && *count < kMaxCount, offset);
    }
    replay.nickname = in.text(in.u8(), kMaxNickname);
    replay.userId = in.i32();
    offset = in.at();
    replay.cleanFinish = in.f64();
    in.check(0, std::isfinite(replay.cleanFinish) && replay.cleanFinish >= 0.0 && replay.cleanFinish < 1.0e6, offset);
}

// The profile values the race read, then the lobby's log lines.
void readProfileAndLobbyLog(Reader& in, Replay& replay) {
    std::size_t offset = in.at();
    const std::uint16_t values = in.u16();
    in.check(0, values <= kMaxProfileValues, offset);
    // Testing ok() on each round ends the loop at the first failure, and a count over the limit
    // never starts it.
    for (std::uint16_t i = 0; in.ok() && i < values; ++i) {
        ProfileValue value;
        offset = in.at();
        value.key = in.text(in.u8(), kMaxKey);
        in.check(0, !value.key.empty(), offset);
        offset = in.at();
        const std::uint8_t kind = in.u8();
        in.check(0, kind <= 1, offset);
        value.isText = kind == 1;
        if (value.isText) {
            value.text = in.text(in.u16(), kMaxText);
        } else {
            value.number = in.i32();
        }
        replay.profile.push_back(std::move(value));
    }

    offset = in.at();
    const std::uint16_t lines = in.u16();
    in.check(0, lines <= kMaxLogLines, offset);
    for (std::uint16_t i = 0; in.ok() && i < lines; ++i) replay.lobbyLog.push_back(in.text(in.u16(), kMaxLogLine));
}

// The frames' lengths in runs, then the samples; every frame took one sample before the
// motorcycle's frame, so a file that disagrees was cut or spliced.
void readFramesAndSamples(Reader& in, Replay& replay) {
    std::size_t offset = in.at();
    const std::uint32_t runs = in.u32();
    // Each run takes 12 bytes: a count larger than the file can hold is damage, not a reason
    // to reserve memory.
    in.check(0, runs <= kMaxFrameRuns && runs <= in.left() / 12, offset);
    // Reserved only once the count has passed: with 100 bytes left, 8 runs are the most it
    // accepts.
    if (in.ok()) replay.frames.reserve(runs);
    for (std::uint32_t i = 0; in.ok() && i < runs; ++i) {
        FrameRun run;
        offset = in.at();
        run.count = in.u32();
        in.check(0, run.count >= 1, offset);
        offset = in.at();
        run.seconds = in.f64();
        in.check(0, std::isfinite(run.seconds) && run.seconds > 0.0 && run.seconds <= 1.0, offset);
        replay.frames.push_back(run);
    }

    offset = in.at();
    const std::uint32_t samples = in.u32();
    // A sample takes at least its tag byte, so there cannot be more samples than bytes left.
    in.check(0, samples <= kMaxSamples && samples <= in.left(), offset);
    if (in.ok()) replay.samples.reserve(samples);
    std::uint64_t frameSamples = 0;
    for (std::uint32_t i = 0; in.ok() && i < samples; ++i) {
        replay.samples.push_back(readSample(in));
        if (replay.samples.back().point == SamplePoint::beforeBike) ++frameSamples;
    }
    // Runs of 3 and 2 frames need exactly 5 beforeBike samples. The total is known only after the
    // last sample, so a mismatch is reported at the end of what was read.
    if (in.ok() && frameSamples != replay.frameCount()) in.fail(in.at());
}

}  // namespace

ReplayRead decodeReplay(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return {{}, "not a replay"};
    }
    Reader in(bytes);
    (void)in.text(sizeof kMagic, sizeof kMagic);
    const std::size_t formatAt = in.at();
    const std::uint32_t format = in.u32();
    // Tested before anything else is read, since a newer layout could otherwise show up as damage.
    // Format 0 falls through to the check below and is reported as damage at byte 8.
    if (in.ok() && format > kReplayFormat) {
        return {{}, "made by a newer gaspol (format " + std::to_string(format) + ", this one reads up to " +
                        std::to_string(kReplayFormat) + ")"};
    }
    in.check(format, format >= 1, formatAt);
    Replay replay;
    readStart(in, replay);
    readProfileAndLobbyLog(in, replay);
    readFramesAndSamples(in, replay);
    // Bytes after the last sample are damage too, reported at the first of them.
    if (in.ok() && in.left() != 0) in.fail(in.at());
    if (!in.ok()) return {{}, "damaged at byte " + std::to_string(in.failedAt())};
    return {std::move(replay), {}};
}

ReplayRead readReplayFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {{}, path + ": cannot read: " + std::strerror(errno)};
    // Bounded: the largest file the bounds above allow is far below this.
    constexpr std::uintmax_t kMaxFileSize = 1ull << 31;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize) return {{}, path + ": not a replay"};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also fails when the file got shorter between asking its size and reading it.
    if (!file) return {{}, path + ": cannot read"};
    ReplayRead read = decodeReplay(bytes);
    if (!read.replay) read.error = path + ": " + read.error;
    return read;
}

// Returns an empty string on success, otherwise the reason. The bytes go to a temporary beside the
// target first, and the rename then replaces the target in one step, so a failed write leaves an
// earlier replay at path as it was.
std::string writeReplayFile(const Replay& replay, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    const std::string temporary = path + ".tmp";
    {
        // A replay carries the nickname and profile values: readable by its owner alone.
        std::optional<std::string> leftOver;  // a temporary left by a crash: tightened, then overwritten
        const int fd = engine::openPrivateFile(temporary, O_WRONLY | O_TRUNC, leftOver);
        std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
        if (file == nullptr) {
            // Read before close(), which may overwrite errno.
            const std::string why = std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return path + ": cannot write: " + why;
        }
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose flushes what is still buffered, so a full disk may show up only here; it runs
        // even after a short fwrite, to release the descriptor.
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) {
            std::remove(temporary.c_str());
            return path + ": cannot write";
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return path + ": cannot write: " + error.message();
    }
    return {};
}

}  // namespace game
