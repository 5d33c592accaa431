// The bounded JSON reader: where the depth count could be fooled, and the limits' edges.
#include "engine/json/bounded_json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace engine {
namespace {

// Tests the JSON reader's limits on nesting and size, and the refusal text for each kind of
// failure. This helper wraps `inner` in `levels` arrays, so nested(3) gives [[[0]]], which is 3
// deep. The tests start with the bare depth count, go on to small explicit limits, and end with
// the default limits on text and on files.
std::string nested(int levels, const std::string& inner = "0") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "[";
    text += inner;
    for (int i = 0; i < levels; ++i) text += "]";
    return text;
}

TEST(JsonNestingDepth, CountsOnlyTheBracketsOutsideStrings) {
    struct Case {
        const char* why;
        std::string text;
        int depth;
    };
    // In the escaped backslash row the text ends right after the two backslashes, so the later
    // brackets count and give 3; reading the second one as escaping the quote would give 1. In the
    // last row four closers would take an unguarded count to -4 and hide the two real levels.
    const Case cases[] = {
        {"a scalar has no nesting", "42", 0},
        {"objects and arrays both count", R"({"a":[{"b":[1]}]})", 4},
        {"brackets inside a text are text", R"({"a":"[[[[{{{{"})", 1},
        {"an escaped quote does not end the text", R"({"a":"\"[[[["})", 1},
        {"an escaped backslash does end it before the quote", R"(["\\",[[1]]])", 3},
        {"siblings are not deeper than one of them", "[[1],[2],[3]]", 2},
        {"unbalanced closers cannot push the count below zero", "]]]][[1]]", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(jsonNestingDepth(c.text, 1000), c.depth);
    }
}

TEST(ReadBoundedJson, TheLimitsHoldAtTheirEdges) {
    // 64 bytes and 3 levels. The two quotes count towards the size, so 62 letters make exactly 64
    // bytes and 63 make 65.
    const JsonLimits limits{64, 3};
    struct Case {
        const char* why;
        std::string text;
        bool read;
        const char* refusal;
    };
    const Case cases[] = {
        {"exactly the depth limit", nested(3), true, ""},
        {"one level more", nested(4), false, "nested deeper than 3 levels"},
        {"exactly the size limit", "\"" + std::string(62, 'x') + "\"", true, ""},
        {"one byte more", "\"" + std::string(63, 'x') + "\"", false, "larger than 64 bytes"},
        {"shallow but broken", "[1,", false, "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const BoundedJson got = readBoundedJson(c.text, limits);
        EXPECT_EQ(got.ok(), c.read);
        EXPECT_EQ(got.refusal, c.refusal);
    }
}

TEST(ReadBoundedJson, ADeepDocumentIsRefusedWithoutParsingIt) {
    // 50,000 levels would overflow the stack of any recursive walk over the parsed value.
    const BoundedJson got = readBoundedJson(nested(50'000));
    EXPECT_FALSE(got.ok());
    // The text is 100,001 bytes, well under the default size limit, so only the depth can be the
    // reason.
    EXPECT_EQ(got.refusal, "nested deeper than 32 levels");
}

TEST(ReadBoundedJsonFile, ReadsNoMoreThanTheLimitAndTellsAMissingFile) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("bounded-json-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string small = (folder / "small.json").string();
    const std::string large = (folder / "large.json").string();
    // The unnamed stream closes at the end of the statement, so the content is written out before
    // the file is read.
    std::ofstream(small) << R"({"ghost":false})";
    std::ofstream(large) << "\"" << std::string(kMaxJsonBytes, 'x') << "\"";

    const BoundedJson read = readBoundedJsonFile(small);
    // Must stop the test on failure, because the next line dereferences the value.
    ASSERT_TRUE(read.isObject());
    EXPECT_EQ(read.value->at("ghost"), false);
    EXPECT_EQ(readBoundedJsonFile(large).refusal, "larger than 1048576 bytes");
    EXPECT_EQ(readBoundedJsonFile((folder / "absent.json").string()).refusal, "cannot be read");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
