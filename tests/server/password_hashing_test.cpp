// Password hashing in the slots' own memory: hashes libsodium made verify here and the other
// way round, the text form refuses what it cannot read, a slot's memory carries nothing from
// one hash into the next, and many hashes at once in many slots each get their own result.
#include <sodium.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "server/argon2_encoding.h"
#include "server/argon2_hash.h"
#include "server/credentials.h"
#include "server/hash_slots.h"

namespace server {
namespace {

// Checks the hashing code against libsodium as an independent reference, working down from the
// text form to the raw memory underneath it. The first tests take stored strings through
// hashPassword, verifyPassword, needsRehash and the record parser; the later ones hold memory from
// a local HashSlots and pass its span to argon2Hash, comparing the bytes with sodiumRaw.
// Credentials are initialised once, before the suite's first test. The last test stands outside
// the fixture and exercises only how slots are handed out and queued.
class PasswordHashingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initCredentials(); }

    // libsodium's own hash of the password in memory it maps itself: the reference result.
    static std::vector<std::uint8_t> sodiumRaw(std::string_view password, const std::vector<std::uint8_t>& salt,
                                               const Argon2Cost& cost) {
        // crypto_pwhash takes memory in bytes, so the KiB count is widened to size_t and
        // multiplied: 256 KiB becomes 262144. It has no lane parameter and computes with one lane,
        // so only costs with one lane can be compared here.
        std::vector<std::uint8_t> out(32);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure the caller still gets a vector of 32 bytes.
        EXPECT_EQ(crypto_pwhash(out.data(), out.size(), password.data(), password.size(), salt.data(), cost.passes,
                                std::size_t{cost.memoryKib} * 1024, crypto_pwhash_ALG_ARGON2ID13),
                  0);
        return out;
    }

    // A repeatable salt, so both libraries can be given the same one: byte i is seed + 7i, cut to
    // 8 bits. Seed 3 gives 3, 10, 17 and so on, and two different seeds differ in every byte.
    static std::vector<std::uint8_t> saltOf(std::uint8_t seed) {
        std::vector<std::uint8_t> salt(crypto_pwhash_SALTBYTES);
        for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<std::uint8_t>(seed + i * 7);
        return salt;
    }
};

TEST_F(PasswordHashingTest, HashesVerifyBothWaysWithLibsodium) {
    struct Case {
        PasswordCost cost;
        unsigned long long ops;
        std::size_t memory;
        int algorithm;
        const char* why;
    };
    // Each row states one cost twice, as our PasswordCost and as libsodium's passes and bytes. The
    // two must stay equal, since both needsRehash checks below expect no difference; 19u << 20 is
    // 19 MiB, or 19456 KiB in the text form.
    const Case cases[] = {
        {PasswordCost::Standard, 2, 19u << 20, crypto_pwhash_ALG_ARGON2ID13, "the production cost: every stored hash"},
        {PasswordCost::Interactive, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
         crypto_pwhash_ALG_ARGON2ID13, "the earlier default, larger than one slot"},
        {PasswordCost::Minimum, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13,
         "the smallest memory either library takes"},
    };
    const std::string password = "rahasia-Budi-99";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::array<char, crypto_pwhash_STRBYTES> bySodium{};
        ASSERT_EQ(crypto_pwhash_str_alg(bySodium.data(), password.data(), password.size(), c.ops, c.memory, c.algorithm), 0);
        EXPECT_TRUE(verifyPassword(password, bySodium.data()));
        EXPECT_FALSE(verifyPassword(password + "x", bySodium.data()));
        EXPECT_FALSE(needsRehash(bySodium.data(), c.cost)) << "the same cost read the same way: " << bySodium.data();

        const std::string ours = hashPassword(password, c.cost);
        EXPECT_EQ(crypto_pwhash_str_verify(ours.c_str(), password.data(), password.size()), 0) << ours;
        // The wrong password has the same 15 characters but for the last, and its length is passed
        // by hand, so a changed literal needs a changed number.
        EXPECT_NE(crypto_pwhash_str_verify(ours.c_str(), "rahasia-Budi-98", 15), 0);
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(ours.c_str(), c.ops, c.memory), 0) << "libsodium reads our cost: " << ours;
        // Only the lengths can be compared: each string has its own random salt, so the texts
        // differ even for the same password and cost.
        EXPECT_EQ(ours.size(), std::string(bySodium.data()).size()) << "the same salt and hash lengths";
    }
}

TEST_F(PasswordHashingTest, AnArgon2iHashOfOlderLibsodiumStillVerifiesAndIsMadeAgain) {
    std::array<char, crypto_pwhash_STRBYTES> older{};
    // Argon2i has its own lowest pass count, higher than argon2id's, so the general minimum used
    // elsewhere in these tests would be refused here. The 11 is the length of the password
    // literal.
    ASSERT_EQ(crypto_pwhash_str_alg(older.data(), "lama-sekali", 11, crypto_pwhash_argon2i_OPSLIMIT_MIN,
                                    crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2I13),
              0);
    EXPECT_TRUE(verifyPassword("lama-sekali", older.data()));
    EXPECT_FALSE(verifyPassword("lama-sekalI", older.data()));
    EXPECT_TRUE(needsRehash(older.data(), PasswordCost::Minimum)) << "new hashes are argon2id";
}

TEST_F(PasswordHashingTest, TheStoredCostDecidesARehash) {
    const std::string standard = hashPassword("rahasia99", PasswordCost::Standard);
    const std::string minimum = hashPassword("rahasia99", PasswordCost::Minimum);
    struct Case {
        std::string stored;
        PasswordCost current;
        bool rehash;
        const char* why;
    };
    // The stored cost must equal the current one; being stronger is not enough. Lowering the cost
    // therefore also leads to a rehash, and text that cannot be parsed counts as needing one
    // instead of raising an error.
    const Case cases[] = {
        {standard, PasswordCost::Standard, false, "made under the current cost"},
        {standard, PasswordCost::Minimum, true, "a dearer cost than the current one"},
        {minimum, PasswordCost::Standard, true, "a cheaper cost than the current one"},
        {"not a hash", PasswordCost::Standard, true, "unreadable: made again at the next right password"},
    };
    for (const auto& c : cases) EXPECT_EQ(needsRehash(c.stored, c.current), c.rehash) << c.why;
}

TEST_F(PasswordHashingTest, TheTextFormRefusesWhatItCannotRead) {
    const std::string good = hashPassword("rahasia99", PasswordCost::Minimum);
    ASSERT_TRUE(parseArgon2Record(good));
    // The search starts at 20 to land inside the cost field. In "$argon2id$v=19$m=8,t=1,p=1$..."
    // the dollars before it are at 0, 9 and 14, so the next one found is at 26, just before the
    // salt.
    const auto salted = good.substr(good.find("$", 20));  // "$SALT$HASH"
    struct Case {
        std::string text;
        const char* why;
    };
    // Rows built on `salted` carry a salt and hash that parse, so the edited header is what gets
    // them refused. The numeric rows sit just past a limit where there is one: 7 KiB against the 8
    // that one lane needs, or 4194305 KiB, one more than 4 GiB. "AAAA" is valid base64 for 3
    // bytes, so those rows fail on length and not on spelling.
    const Case cases[] = {
        {"", "empty"},
        {good + " ", "a trailing space"},
        {good + "=", "base64 padding, which the standard form leaves out"},
        {good + "$", "an extra field"},
        {"$argon2d$v=19$m=8,t=1,p=1" + salted, "argon2d, which no password store uses"},
        {"$argon2id$v=16$m=8,t=1,p=1" + salted, "version 16, which neither library makes"},
        {"$argon2id$m=8,t=1,p=1" + salted, "no version"},
        {"$argon2id$v=19$m=8,t=0,p=1" + salted, "no passes"},
        {"$argon2id$v=19$m=8,t=1,p=0" + salted, "no lanes"},
        {"$argon2id$v=19$m=7,t=1,p=1" + salted, "less memory than one lane needs"},
        {"$argon2id$v=19$m=4194305,t=1,p=1" + salted, "more memory than any hash of ours: past the bound"},
        {"$argon2id$v=19$m=99999999999,t=1,p=1" + salted, "a number past 32 bits"},
        {"$argon2id$v=19$m=8,t=65,p=1" + salted, "more passes than the bound"},
        {"$argon2id$v=19$t=1,m=8,p=1" + salted, "the fields out of order"},
        {"$argon2id$v=19$m=8,t=1,p=1$AAAA$" + good.substr(good.rfind('$') + 1), "a salt of 3 bytes"},
        {"$argon2id$v=19$m=8,t=1,p=1$" + salted.substr(1, salted.find('$', 1) - 1) + "$AAAA", "a hash of 3 bytes"},
        {"$argon2id$v=19$m=8,t=1,p=1$*invalid*$AAAAAAAAAAAAAAAAAAAAAA", "not base64"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parseArgon2Record(c.text)) << c.why << ": " << c.text;
        // An unreadable record has to answer false like a wrong password; an exception here would
        // fail the test.
        EXPECT_FALSE(verifyPassword("rahasia99", c.text)) << c.why;
    }
}

TEST_F(PasswordHashingTest, AChangedStoredHashRefusesTheRightPassword) {
    const std::string stored = hashPassword("rahasia99", PasswordCost::Minimum);
    auto record = *parseArgon2Record(stored);
    EXPECT_EQ(formatArgon2Record(record), stored) << "read and written back unchanged";
    record.hash.back() ^= 1;
    EXPECT_FALSE(verifyPassword("rahasia99", formatArgon2Record(record))) << "one bit of the hash";
    // Parsed afresh before each change, so every check differs from the stored record in one thing
    // only. These records are still well formed, so the refusal has to come from the recomputed
    // hash and not from the parser.
    record = *parseArgon2Record(stored);
    record.salt.front() ^= 1;
    EXPECT_FALSE(verifyPassword("rahasia99", formatArgon2Record(record))) << "one bit of the salt";
    EXPECT_FALSE(verifyPassword("rahasia99", stored.substr(0, stored.size() - 1))) << "cut short by one character";
    record = *parseArgon2Record(stored);
    record.cost.passes = 2;
    EXPECT_FALSE(verifyPassword("rahasia99", formatArgon2Record(record))) << "another cost";
}

// One slot, two passwords one after the other in the same memory: the second result is what
// libsodium computes in fresh memory, whatever the slot held, and the slot is wiped after each.
TEST_F(PasswordHashingTest, ASlotsMemoryCarriesNothingFromOneHashToTheNext) {
    const Argon2Cost cost{19u * 1024, 2, 1};
    HashSlots slots(1, argon2MemoryBytes(cost));
    const HashSlots::Held slot(slots, argon2MemoryBytes(cost));
    const auto memory = slot.memory();
    ASSERT_EQ(memory.size(), std::size_t{19} << 20);
    const auto salt = saltOf(3);
    const auto wiped = [&] { return std::all_of(memory.begin(), memory.end(), [](std::uint8_t b) { return b == 0; }); };

    // A non-zero fill makes the first round meaningful: a result that depended on old contents
    // would differ from libsodium's, and the wipe check could not pass on memory that was zero all
    // along. The second round starts from what the first one left.
    std::fill(memory.begin(), memory.end(), std::uint8_t{0xA5});  // whatever a slot may hold
    for (const std::string password : {"pertama-rahasia", "kedua-rahasia"}) {
        SCOPED_TRACE(password);
        std::vector<std::uint8_t> out(32);
        ASSERT_TRUE(argon2Hash(Argon2Variant::Id, cost, password, salt, out, memory));
        EXPECT_EQ(out, sodiumRaw(password, salt, cost));
        EXPECT_TRUE(wiped()) << "the slot keeps no block of this password's hash";
    }
}

// With too few slots for a stored hash's cost (one 8 KiB slot, a 256 KiB hash) the hash holds
// every slot and runs in memory of the library's own, with the same result.
TEST_F(PasswordHashingTest, AHashLargerThanAllTheSlotsStillGetsItsResult) {
    const Argon2Cost cost{256, 1, 1};
    HashSlots slots(1, 8 * 1024);
    // The request is 262144 bytes against a budget of 8192, so it could never fit. It is granted
    // the whole budget with an empty span, and that empty span makes argon2Hash find memory
    // elsewhere; the peak counts 8192, not the hash's real size.
    const HashSlots::Held slot(slots, argon2MemoryBytes(cost));
    EXPECT_TRUE(slot.memory().empty());
    EXPECT_EQ(slots.peakInFlightBytes(), slots.budgetBytes());
    std::vector<std::uint8_t> out(32);
    ASSERT_TRUE(argon2Hash(Argon2Variant::Id, cost, "besar", saltOf(9), out, slot.memory()));
    EXPECT_EQ(out, sodiumRaw("besar", saltOf(9), cost));
}

TEST_F(PasswordHashingTest, ManyHashesAtOnceInManySlotsEachGetTheirOwnResult) {
    const Argon2Cost cost{256, 1, 1};
    constexpr int kSlots = 6, kThreads = 24, kRoundsEach = 4;
    HashSlots slots(kSlots, argon2MemoryBytes(cost));
    // The first holders wait for each other, so every slot hashes at the same time at least once.
    std::atomic<int> holders{0};
    // The count must not exceed the number of slots: the waiting threads keep their slots, so a
    // larger latch would never open. Once it opens, all six slots are known to be held together,
    // which is what the peak check at the end relies on.
    std::latch allSlotsBusy(kSlots);
    std::vector<std::vector<std::uint8_t>> expected;
    // Computed before any thread starts and only read afterwards, so the threads share it without
    // a lock.
    for (int t = 0; t < kThreads; ++t) expected.push_back(sodiumRaw("rider-" + std::to_string(t), saltOf(t), cost));

    std::atomic<int> wrong{0};
    std::vector<std::thread> hashes;
    for (int t = 0; t < kThreads; ++t) {
        hashes.emplace_back([&, t] {
            for (int round = 0; round < kRoundsEach; ++round) {
                std::vector<std::uint8_t> out(32);
                // Scoped to one round, so the slot goes back before the thread asks again and the
                // 24 threads keep competing for 6 slots.
                const HashSlots::Held slot(slots, argon2MemoryBytes(cost));
                if (holders++ < kSlots) allSlotsBusy.arrive_and_wait();
                if (!argon2Hash(Argon2Variant::Id, cost, "rider-" + std::to_string(t), saltOf(t), out, slot.memory()) ||
                    out != expected[t]) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& hash : hashes) hash.join();
    EXPECT_EQ(wrong.load(), 0) << "two hashes shared a slot's memory, or one read another's";
    EXPECT_EQ(slots.peakInFlightBytes(), slots.budgetBytes());
}

TEST_F(PasswordHashingTest, ManyLoginsAtOnceThroughTheSharedSlots) {
    constexpr int kThreads = 16;
    // Sized up front so that each thread writes only its own element; growing the vector from the
    // threads would need a lock.
    std::vector<std::string> stored(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> riders;
    for (int t = 0; t < kThreads; ++t) {
        riders.emplace_back([&, t] {
            const std::string password = "sandi-" + std::to_string(t);
            stored[t] = hashPassword(password, PasswordCost::Minimum);
            if (!verifyPassword(password, stored[t]) || verifyPassword(password + "!", stored[t])) ++wrong;
        });
    }
    for (auto& rider : riders) rider.join();
    EXPECT_EQ(wrong.load(), 0);
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(std::unique(stored.begin(), stored.end()), stored.end()) << "every hash has a salt of its own";
}

// A dearer hash takes neighbouring slots, and waiting hashes are served in the order they came:
// a cheaper one that would fit does not overtake it.
TEST(HashSlotsTest, ADearerHashGetsNeighbouringSlotsInItsTurn) {
    HashSlots slots(3, 10);
    auto first = std::make_unique<HashSlots::Held>(slots, 10);
    std::vector<std::uint8_t*> order;
    std::mutex orderMutex;
    // Called while the caller still holds its slots. The dear hash holds all three, so the cheap
    // one cannot note its address until the dear one has noted its own and let go.
    const auto note = [&](std::uint8_t* at) {
        std::lock_guard lock(orderMutex);
        order.push_back(at);
    };
    std::span<std::uint8_t> dearMemory;
    std::thread dear([&] {
        const HashSlots::Held held(slots, 30);  // all three slots
        dearMemory = held.memory();
        note(held.memory().data());
    });
    while (slots.waitingCount() < 1) std::this_thread::yield();
    // Started only once the dear hash is queued, which fixes who came first. Two of the three
    // slots are free, so only the queue order holds this one back; if it were let past, the count
    // of 2 awaited below would never be reached.
    std::thread cheap([&] {
        const HashSlots::Held held(slots, 10);  // a slot is free, but it came second
        note(held.memory().data());
    });
    while (slots.waitingCount() < 2) std::this_thread::yield();
    // Frees the third slot, so the 30 bytes the dear hash needs are available at last. The
    // unique_ptr is there to allow this release before the end of the scope.
    first.reset();
    dear.join();
    cheap.join();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], dearMemory.data()) << "the dearer hash went first";
    // The span is read after its Held is gone, but only for its address and size; the bytes belong
    // to `slots`, which is still alive.
    EXPECT_EQ(dearMemory.size(), 30u) << "one run of the three slots' memory";
    EXPECT_EQ(slots.peakInFlightBytes(), 30u);
}

}  // namespace
}  // namespace server
