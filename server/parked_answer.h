// A history post's answer held back until its row is committed, and sent by whichever thread
// committed it (history_writer.h), so the request's worker need not sleep until then.
//
// The worker answers the request as usual; the HTTP layer writes the success answer into the
// connection's answer buffer, and instead of sending it the worker hands the row to the
// writer and goes back to waiting for the connection's next request. When the row is
// committed the answer goes out as it is; when the user is unknown or the row failed, it is
// first restated with that refusal's status and body (`restateAnswer`), byte for byte what
// the HTTP layer makes for the refusal itself. The send never blocks the committing thread:
// what the client's socket does not take at once is left to the worker, which sends it with
// the usual write deadline. The worker touches the connection's answer again, and answers
// the connection's next request, only once `waitUntilSent` has returned.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "server/front_stage.h"
#include "server/history_writer.h"
#include "server/request_stream.h"

namespace server {

// Turns an answer the HTTP layer wrote with status 200 into the same answer with `status`
// (404 or 500) and `body`: the status line, Content-Length and body change, every other
// header stays.
void restateAnswer(std::string& answer, int status, std::string_view body);

// The answers a post gets when its row is not recorded, and where the access lines go.
struct ParkedRefusals {
    std::string unknownUser;  // the 404's body
    std::string failed;       // the 500's body
    std::function<void(const std::string&)> accessLog;
};

class ParkedAnswer final : public HistoryWriter::Post {
public:
    // Before each request: nothing parked.
    void clear();
    // From the route: the request's row waits for its commit instead of being written now.
    void park(std::int64_t rider, const std::string& eventText, const std::string& dataText, std::int64_t at);
    bool isParked() const { return parked_; }
    // From the access logger: the line without its status and size, written once they are known.
    std::string& accessLine() { return accessLine_; }

    // After the HTTP layer wrote the success answer into `connection.answer`: the answer
    // and the connection's socket belong to the committing thread until waitUntilSent().
    void handOver(ClientConnection& connection, const ParkedRefusals& refusals, const char* path);
    // On the worker: waits until the answer went out, sends whatever the socket did not take
    // then; false when the client is gone or did not take it in time.
    bool waitUntilSent(RequestStream& stream);

    void committed(HistoryWriter::Outcome outcome, const std::exception_ptr& failure) override;

private:
    // Restates, logs and sends the answer as far as the socket takes it at once.
    void finish(HistoryWriter::Outcome outcome, const std::exception_ptr& failure);

    bool parked_ = false;
    std::string accessLine_;
    ClientConnection* connection_ = nullptr;
    const ParkedRefusals* refusals_ = nullptr;
    const char* path_ = "";
    std::size_t sent_ = 0;
    bool sendFailed_ = false;
    std::atomic<std::uint32_t> state_{0};  // pending, sent, or pending with the worker asleep
};

}  // namespace server
