// The log's repeat collapse: a line, or a short cycle of lines, written frame after frame is
// written once, and its further copies are counted instead of written.
//
// "Repeated" means the same level and the same (already redacted) text as the line that many
// lines back in what was written: a line equal to the one just written starts a run of one
// line; a line equal to the one 3 back starts a run of the 3-line cycle A B C A B C ... Runs
// are looked for with cycles of 1 to kLongestCycle lines, the shortest first. While a run
// lasts, each line that continues the cycle is swallowed. The run ends on the first line that
// does not continue it, or on flush(); then "(repeated N times)" is written, N being the
// whole copies of the cycle swallowed, followed by the lines of an unfinished copy, so that
// every line that came is either written or counted, in its order. A run that lasts longer
// than kFlushAfter seconds writes its count at the end of the copy that passes that mark and
// goes on counting afresh, so a loop that logs forever still shows in the log now and then.
//
// The count line takes the highest level of the cycle (so it shows wherever the cycle
// showed); it is not itself a line a later run can repeat.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace engine {

class RepeatCollapse {
public:
    static constexpr std::size_t kLongestCycle = 8;
    static constexpr double kFlushAfter = 10.0;  // seconds of the log's clock

    // `write` receives every line that is to reach the sinks.
    using Write = std::function<void(LogLevel, std::string_view)>;
    explicit RepeatCollapse(Write write) : write_(std::move(write)) {}

    // One incoming line at `now` seconds.
    void add(LogLevel level, std::string_view text, double now);
    // Ends a run in progress (its count and any unfinished copy are written). The lines seen
    // stay remembered, so copies that keep coming start a new run.
    void flush();
    // flush(), then forgets the lines seen: the next line is written whatever came before.
    void forget();

private:
    struct Seen {
        LogLevel level = LogLevel::Debug;
        std::string text;
    };
    // The line written `linesBack` lines ago (1 = the last), linesBack <= seenCount_.
    const Seen& seen(std::size_t linesBack) const;
    void writeLine(LogLevel level, std::string_view text);
    void writeCount();

    Write write_;
    std::array<Seen, kLongestCycle> seen_{};  // a ring of the last lines written
    std::size_t seenCount_ = 0;
    std::size_t seenNext_ = 0;

    std::size_t period_ = 0;    // lines in the cycle of the run; 0 when no run lasts
    std::size_t matched_ = 0;   // lines of the current copy swallowed so far
    std::uint64_t copies_ = 0;  // whole copies swallowed and not yet counted in the log
    double countedAt_ = 0.0;    // when the run began or last wrote its count
    std::string scratch_;
};

}  // namespace engine
