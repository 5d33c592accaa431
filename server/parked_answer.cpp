// A history answer sent by the thread that committed its row. See parked_answer.h.
#include "server/parked_answer.h"

#include <linux/futex.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <stdexcept>

namespace server {

namespace {

constexpr std::uint32_t kPending = 0, kSent = 1, kAsleep = 2;

void futex(std::atomic<std::uint32_t>& word, int operation, std::uint32_t value) {
    ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), operation, value, nullptr, nullptr, 0);
}

// The HTTP layer's reason phrases for the statuses a parked answer can turn into.
const char* reasonPhrase(int status) {
    switch (status) {
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
    }
    throw std::logic_error("a parked answer cannot become status " + std::to_string(status));
}

}  // namespace

void restateAnswer(std::string& answer, int status, std::string_view body) {
    const std::size_t lineEnd = answer.find("\r\n");
    const std::size_t headersEnd = answer.find("\r\n\r\n");
    if (lineEnd == std::string::npos || headersEnd == std::string::npos) throw std::logic_error("not an answer");
    answer.replace(headersEnd + 4, std::string::npos, body);
    constexpr std::string_view kLength = "\r\nContent-Length: ";
    const std::size_t length = answer.find(kLength);
    if (length == std::string::npos || length >= headersEnd) throw std::logic_error("answer without a length");
    const std::size_t digits = length + kLength.size();
    answer.replace(digits, answer.find("\r\n", digits) - digits, std::to_string(body.size()));
    answer.replace(0, lineEnd, "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status));
}

void ParkedAnswer::clear() {
    parked_ = false;
    accessLine_.clear();
}

void ParkedAnswer::park(std::int64_t rider, const std::string& eventText, const std::string& dataText,
                        std::int64_t at) {
    userId = rider;
    event = eventText;
    data = dataText;
    now = at;
    parked_ = true;
}

void ParkedAnswer::handOver(ClientConnection& connection, const ParkedRefusals& refusals, const char* path) {
    connection_ = &connection;
    refusals_ = &refusals;
    path_ = path;
    sent_ = 0;
    sendFailed_ = false;
    state_.store(kPending, std::memory_order_relaxed);
}

void ParkedAnswer::committed(HistoryWriter::Outcome outcome, const std::exception_ptr& failure) {
    // Whatever happens here, the worker must hear of it: the connection then closes.
    try {
        finish(outcome, failure);
    } catch (...) {
        sendFailed_ = true;
    }
    // The last touch: the worker may go on, and reuse this post, right after it.
    if (state_.exchange(kSent, std::memory_order_release) == kAsleep) futex(state_, FUTEX_WAKE_PRIVATE, 1);
}

void ParkedAnswer::finish(HistoryWriter::Outcome outcome, const std::exception_ptr& failure) {
    std::string& answer = connection_->answer;
    if (outcome != HistoryWriter::Outcome::Recorded) {
        const bool unknown = outcome == HistoryWriter::Outcome::UnknownUser;
        restateAnswer(answer, unknown ? 404 : 500, unknown ? refusals_->unknownUser : refusals_->failed);
    }
    if (failure) {
        // The reason goes to the operator, never to the client; it holds no field values.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            std::cerr << "gaspol-server: " << path_ << " failed: " << error.what() << '\n';
        } catch (...) {
            std::cerr << "gaspol-server: " << path_ << " failed\n";
        }
    }
    if (!accessLine_.empty() && refusals_->accessLog) {
        const int status = outcome == HistoryWriter::Outcome::Recorded ? 200
                           : outcome == HistoryWriter::Outcome::UnknownUser ? 404
                                                                            : 500;
        const std::size_t bodyBytes = answer.size() - (answer.find("\r\n\r\n") + 4);
        accessLine_ += std::to_string(status) + " " + std::to_string(bodyBytes) + "\n";
        refusals_->accessLog(accessLine_);
    }
    // Never blocking this thread: a client that does not take its answer at once gets the
    // rest from its own worker.
    while (sent_ < answer.size()) {
        const ssize_t sent = ::send(connection_->fd, answer.data() + sent_, answer.size() - sent_,
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            sent_ += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            sendFailed_ = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
            break;
        }
    }
}

bool ParkedAnswer::waitUntilSent(RequestStream& stream) {
    std::uint32_t seen = kPending;
    if (state_.compare_exchange_strong(seen, kAsleep, std::memory_order_acquire)) {
        while (state_.load(std::memory_order_acquire) == kAsleep) futex(state_, FUTEX_WAIT_PRIVATE, kAsleep);
    }
    parked_ = false;
    if (sendFailed_) return false;
    return sent_ == connection_->answer.size() || stream.flush(sent_);
}

}  // namespace server
