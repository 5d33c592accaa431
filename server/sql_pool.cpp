// The connection pool. See sql.h.
#include "server/sql.h"

namespace server {

// Lends connections out as leases and takes them back when a lease is destroyed. `opened_` counts
// idle, lent and still opening connections, and `mutex_` guards it together with `idle_`. A
// capacity of 0 becomes 1, since `acquire` would otherwise wait forever.
SqlPool::SqlPool(Opener open, std::size_t capacity) : open_(std::move(open)), capacity_(capacity ? capacity : 1) {}

SqlPool::Lease::~Lease() {
    if (connection_) pool_->giveBack(std::move(connection_), discarded_);
}

SqlPool::Lease SqlPool::acquire() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [&] { return !idle_.empty() || opened_ < capacity_; });
    if (!idle_.empty()) {
        auto connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // The place is claimed before unlocking, so a slow open blocks nobody and cannot push the pool
    // past its capacity.
    ++opened_;
    lock.unlock();
    try {
        auto connection = open_();
        return Lease(*this, std::move(connection));
    } catch (...) {
        lock.lock();
        --opened_;
        available_.notify_one();
        throw;
    }
}

SqlDialect SqlPool::dialect() {
    {
        std::lock_guard lock(mutex_);
        if (dialect_) return *dialect_;
    }
    auto lease = acquire();
    // Declared after the lease, this lock is released first; the lease's destructor needs the same
    // mutex.
    std::lock_guard lock(mutex_);
    dialect_ = lease->dialect();
    return *dialect_;
}

void SqlPool::giveBack(std::unique_ptr<SqlConnection> connection, bool discarded) {
    std::lock_guard lock(mutex_);
    if (discarded) {
        --opened_;
    } else {
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

}  // namespace server
