// The profile store's batches: several writes as one transaction. What is inside reads back at
// once but reaches the disk only at the outermost end, all together; a process killed inside
// keeps none of it; a batch that ends by an exception undoes its own writes and leaves the
// store working.
#include "engine/store/profile_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "tests/support/file_test_support.h"

namespace engine {
namespace {

class ProfileStoreBatchTest : public ::testing::Test {
protected:
    std::unique_ptr<ProfileStore> open() const {
        return std::make_unique<ProfileStore>(folder_.path(), std::make_unique<MemoryCredentialStore>());
    }

    test::TempFolder folder_;
};

// A second connection sees only what is committed: the batch's writes show there at its end.
TEST_F(ProfileStoreBatchTest, WritesReadBackInsideAndCommitTogetherAtTheEnd) {
    auto store = open();
    auto other = open();
    {
        ProfileStore::Batch batch(*store);
        store->writeInt("score", 2000);
        store->writeText("name", "Budi");
        store->remove("absent");
        EXPECT_EQ(store->readInt("score"), 2000);
        EXPECT_EQ(store->readText("name"), "Budi");
        EXPECT_TRUE(store->inBatch());
        EXPECT_FALSE(other->has("score")) << "a write inside a batch was committed before its end";
        EXPECT_FALSE(other->has("name"));
    }
    EXPECT_FALSE(store->inBatch());
    EXPECT_EQ(other->readInt("score"), 2000);
    EXPECT_EQ(other->readText("name"), "Budi");
}

TEST_F(ProfileStoreBatchTest, AnInnerBatchJoinsTheOuterOne) {
    auto store = open();
    auto other = open();
    {
        ProfileStore::Batch outer(*store);
        store->writeInt("coins", 1);
        {
            ProfileStore::Batch inner(*store);
            store->writeInt("wins", 1);
        }
        EXPECT_EQ(store->readInt("wins"), 1);
        EXPECT_FALSE(other->has("wins")) << "the inner batch committed on its own";
        store->writeInt("coins", 2);
    }
    EXPECT_EQ(other->readInt("coins"), 2);
    EXPECT_EQ(other->readInt("wins"), 1);
}

// The process dies inside the batch, after some of its writes: none of them may be found,
// while what committed before the batch stays.
TEST_F(ProfileStoreBatchTest, AProcessKilledInsideABatchKeepsNoneOfIt) {
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            ProfileStore store(folder_.path(), std::make_unique<MemoryCredentialStore>());
            store.writeInt("before", 7);
            ProfileStore::Batch batch(store);
            store.writeInt("score", 1500);
            store.writeText("name", "Budi");
            ::raise(SIGKILL);
        } catch (...) {
        }
        ::_exit(3);  // only reached when the store failed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not reach the kill inside its batch (status " << status << ")";

    auto store = open();
    EXPECT_EQ(store->readInt("before"), 7);
    EXPECT_FALSE(store->has("score"));
    EXPECT_FALSE(store->has("name"));
}

// How a batch can end by an exception, and what each must leave: the batch's own writes
// undone, earlier commits kept, the store taking (and committing) writes afterwards.
enum class Failure { GameCodeThrows, DatabaseLocked };

struct FailureCase {
    const char* name;
    Failure failure;
    const char* why;
};

class ProfileStoreBatchFailure : public ProfileStoreBatchTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ProfileStoreBatchFailure, UndoesTheBatchAndLeavesTheStoreWorking) {
    auto store = open();
    auto other = open();
    store->writeInt("score", 1500);
    // Another connection holding the write lock past the busy timeout: the batch's first
    // write is refused.
    std::unique_ptr<ProfileStore::Batch> lock;
    if (GetParam().failure == Failure::DatabaseLocked) {
        lock = std::make_unique<ProfileStore::Batch>(*other);
        other->writeInt("elsewhere", 1);
    }
    Log::instance().startCapture();
    EXPECT_ANY_THROW({
        ProfileStore::Batch batch(*store);
        store->writeInt("score", 2000);
        store->writeInt("wins", 1);
        throw std::runtime_error("the operation failed half-way");
    }) << GetParam().why;
    Log::instance().stopCapture();
    lock.reset();
    EXPECT_FALSE(store->inBatch());
    EXPECT_EQ(store->readInt("score"), 1500) << GetParam().why;
    EXPECT_FALSE(store->has("wins"));
    store->writeInt("after", 3);
    EXPECT_EQ(other->readInt("after"), 3) << "the store does not commit after the failed batch";
    EXPECT_EQ(open()->readInt("score"), 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ProfileStoreBatchFailure,
    ::testing::Values(
        FailureCase{"GameCodeThrows", Failure::GameCodeThrows,
                    "the operation around the writes fails: none of its writes may stay"},
        FailureCase{"DatabaseLocked", Failure::DatabaseLocked,
                    "SQLite refuses the write (busy): the transaction must be ended, not left open"}),
    [](const ::testing::TestParamInfo<FailureCase>& tested) { return std::string(tested.param.name); });

// An exception caught between an inner and an outer batch undoes only the inner one's writes.
TEST_F(ProfileStoreBatchTest, AFailedInnerBatchLeavesTheOuterOnesWrites) {
    auto store = open();
    {
        ProfileStore::Batch outer(*store);
        store->writeInt("coins", 2000);
        try {
            ProfileStore::Batch inner(*store);
            store->writeInt("wins", 1);
            throw std::runtime_error("inner operation failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(store->has("wins"));
        EXPECT_TRUE(store->inBatch());
    }
    auto reopened = open();
    EXPECT_EQ(reopened->readInt("coins"), 2000);
    EXPECT_FALSE(reopened->has("wins"));
}

}  // namespace
}  // namespace engine
