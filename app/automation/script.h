// An automation script, parsed: one command a line, `#` starts a comment, blank lines are
// skipped. Parsing checks every command's name and argument count up front, so a typo on
// line 40 is reported before line 1 runs. docs/automation.md lists the commands.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;              // 1-based line number in the file
    std::string text;          // the line as written, without its comment
    std::string verb;          // "click", "expect-text", ...
    std::vector<std::string> args;
};

struct ScriptProblem {
    int line = 0;
    std::string text;
    std::string message;
};

struct Script {
    std::string name;  // the file, for messages
    std::vector<ScriptCommand> commands;
    std::vector<ScriptProblem> problems;  // unknown commands, wrong arguments
};

Script parseScript(const std::string& name, const std::string& source);

}  // namespace app
