// Script parsing: comments, words and rest-of-line texts, and the problems found up front.
#include <gtest/gtest.h>

#include "app/automation/script.h"

namespace {

// Feeds small scripts to `parseScript` and checks the commands and problems it returns, without
// running anything. The first test covers what is accepted, the second what is refused and with
// which message.
TEST(ScriptParse, CommandsCommentsAndTexts) {
    const app::Script script = app::parseScript("s.gsc",
                                                "# a comment line\n"
                                                "\n"
                                                "wait 0.5   # trailing comment\n"
                                                "type Username budi santoso\n"
                                                "expect-text Title \"  spaced # not a comment \"\n"
                                                "expect-text Empty \"\"\n"
                                                "key down LeftShift\n"
                                                "quit\n");
    ASSERT_TRUE(script.problems.empty());
    ASSERT_EQ(script.commands.size(), 6u);
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].text, "wait 0.5");
    // The last argument takes the rest of the line, so a text with a space needs no quotes.
    EXPECT_EQ(script.commands[1].args, (std::vector<std::string>{"Username", "budi santoso"}));
    // Quotes keep the outer spaces and stop # from starting a comment.
    EXPECT_EQ(script.commands[2].args[1], "  spaced # not a comment ");
    EXPECT_EQ(script.commands[3].args[1], "");
    EXPECT_EQ(script.commands[4].args, (std::vector<std::string>{"down", "LeftShift"}));
    EXPECT_TRUE(script.commands[5].args.empty());
}

TEST(ScriptParse, ProblemsNameTheLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"clik Play", "unknown command 'clik'"},
        {"click", "missing arguments; usage: click NAME"},
        {"click Play Now", "too many arguments; usage: click NAME"},
        {"expect-text Title", "missing arguments; usage: expect-text NAME TEXT"},
        {"key down", "missing arguments; usage: key down|up KEY"},
        {"quit now", "too many arguments; usage: quit"},
    };
    for (const Case& c : cases) {
        const app::Script script = app::parseScript("s.gsc", std::string("wait 1\n") + c.line + "\n");
        // Stops the test here if the count is wrong, as `problems[0]` might not exist.
        ASSERT_EQ(script.problems.size(), 1u) << c.line;
        EXPECT_EQ(script.problems[0].line, 2) << c.line;
        EXPECT_EQ(script.problems[0].message, c.message) << c.line;
        EXPECT_EQ(script.problems[0].text, c.line);
    }
}

}  // namespace
