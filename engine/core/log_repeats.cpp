// The repeat collapse. See log_repeats.h.
#include "engine/core/log_repeats.h"

#include <algorithm>

namespace engine {

// Collapses repeated log lines by comparing each incoming line with a ring of the last lines
// written. add() either swallows a line into the current run or passes it to writeLine(), which
// alone moves the ring on. The ring therefore stands still while a run lasts, and distances
// counted back from its end hold until flush() ends the run.
const RepeatCollapse::Seen& RepeatCollapse::seen(std::size_t linesBack) const {
    return seen_[(seenNext_ + kLongestCycle - linesBack) % kLongestCycle];
}

void RepeatCollapse::add(LogLevel level, std::string_view text, double now) {
    if (period_ != 0) {
        // The cycle's line at `matched_` is `period_ - matched_` lines back.
        const Seen& expected = seen(period_ - matched_);
        if (expected.level == level && expected.text == text) {
            if (++matched_ == period_) {
                matched_ = 0;
                ++copies_;
                if (now - countedAt_ >= kFlushAfter) {
                    writeCount();
                    countedAt_ = now;
                }
            }
            return;
        }
        flush();
    }
    for (std::size_t back = 1; back <= seenCount_; ++back) {
        const Seen& earlier = seen(back);
        if (earlier.level == level && earlier.text == text) {
            period_ = back;
            // A match one back is already a whole copy, so A A starts with a count of 1. After A B
            // C, a new A matches 3 back: one line of the copy is in, and B, 2 back, is expected
            // next.
            matched_ = back == 1 ? 0 : 1;
            copies_ = back == 1 ? 1 : 0;
            countedAt_ = now;
            return;
        }
    }
    writeLine(level, text);
}

void RepeatCollapse::flush() {
    if (period_ == 0) return;
    // Comes before the reset below, because writeCount() needs the cycle's length to find its
    // highest level.
    writeCount();
    // The unfinished copy's lines are always `period_` back, as each one written moves the ring on.
    const std::size_t period = period_;
    const std::size_t unfinished = matched_;
    period_ = 0;
    matched_ = 0;
    for (std::size_t i = 0; i < unfinished; ++i) {
        const Seen& line = seen(period);
        scratch_.assign(line.text);  // the ring slot may be the one the write reuses
        writeLine(line.level, scratch_);
    }
}

void RepeatCollapse::forget() {
    flush();
    seenCount_ = 0;
    seenNext_ = 0;
}

void RepeatCollapse::writeLine(LogLevel level, std::string_view text) {
    write_(level, text);
    Seen& slot = seen_[seenNext_];
    slot.level = level;
    slot.text.assign(text);
    seenNext_ = (seenNext_ + 1) % kLongestCycle;
    seenCount_ = std::min(seenCount_ + 1, kLongestCycle);
}

void RepeatCollapse::writeCount() {
    if (copies_ == 0) return;
    LogLevel level = LogLevel::Debug;
    for (std::size_t back = 1; back <= period_; ++back) level = std::max(level, seen(back).level);
    scratch_.assign("(repeated ");
    scratch_.append(std::to_string(copies_));
    scratch_.append(" times)");
    // Bypasses writeLine(), so the count takes no ring slot and the cycle stays at the same
    // distance back.
    write_(level, scratch_);
    copies_ = 0;
}

}  // namespace engine
