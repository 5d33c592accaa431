// A list of listeners that can be added, removed and cleared, as UI widgets expose them
// (a button's click, a field's submit). Invoking calls them in the order they were added;
// one added while the list is being invoked waits for the next invoke, and one removed
// during it is not called any more.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        const ListenerId id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    bool remove(ListenerId id) {
        for (Entry& entry : entries_) {
            if (entry.id == id && entry.call) {
                entry.call = nullptr;
                compactUnlessInvoking();
                return true;
            }
        }
        return false;
    }
    void clear() {
        for (Entry& entry : entries_) entry.call = nullptr;
        compactUnlessInvoking();
    }
    std::size_t count() const {
        std::size_t live = 0;
        for (const Entry& entry : entries_) live += entry.call ? 1 : 0;
        return live;
    }

    // `each(call)` wraps every listener's call, so the caller can guard it.
    template <typename Wrap>
    void invokeWrapped(Wrap&& wrap, Args... args) {
        ++invoking_;
        const std::size_t size = entries_.size();
        for (std::size_t i = 0; i < size; ++i) {
            if (entries_[i].call) {
                // Copied: the listener may remove itself (clearing the stored one) while it runs.
                Listener call = entries_[i].call;
                wrap([&] { call(args...); });
            }
        }
        --invoking_;
        compactUnlessInvoking();
    }
    void invoke(Args... args) {
        invokeWrapped([](auto&& call) { call(); }, args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    void compactUnlessInvoking() {
        if (invoking_ == 0) std::erase_if(entries_, [](const Entry& entry) { return !entry.call; });
    }
    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine
