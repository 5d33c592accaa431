// Group commit of history rows. See history_writer.h.
#include "server/history_writer.h"

#include <vector>

namespace server {

bool writeHistoryRow(SqlConnection& connection, std::int64_t userId, const std::string& event,
                     const std::string& data, std::int64_t now) {
    const auto inserted = connection
                              .run("INSERT INTO history (user_id, event, data, created_at) "
                                   "SELECT id, CAST($2 AS TEXT), CAST($3 AS TEXT), CAST($4 AS BIGINT) "
                                   "FROM accounts WHERE id = $1",
                                   {userId, event, data, now})
                              .affected;
    if (inserted == 0) return false;
    if (event == "race" && data == "win") connection.run("UPDATE accounts SET wins = wins + 1 WHERE id = $1", {userId});
    return true;
}

HistoryWriter::HistoryWriter(SqlPool& pool) : pool_(pool), writer_([this] { writeBatches(); }) {}

HistoryWriter::~HistoryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    writer_.join();
}

bool HistoryWriter::record(std::int64_t userId, const std::string& event, const std::string& data, std::int64_t now) {
    Row row{userId, event, data, now, {}};
    auto recorded = row.recorded.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&row);
    }
    queued_.notify_one();
    return recorded.get();
}

void HistoryWriter::writeBatches() {
    for (;;) {
        std::vector<Row*> batch;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to commit
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(queue_.front());
                queue_.pop_front();
            }
        }
        std::vector<bool> results;
        try {
            auto connection = pool_.acquire();
            inWriteTransaction(*connection, [&] {
                results.clear();
                for (Row* row : batch) {
                    results.push_back(writeHistoryRow(*connection, row->userId, row->event, row->data, row->now));
                }
            });
        } catch (...) {
            for (Row* row : batch) row->recorded.set_exception(std::current_exception());
            continue;
        }
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->recorded.set_value(results[i]);
    }
}

}  // namespace server
