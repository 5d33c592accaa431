// The HTTP layer's view of one request the front stage has read whole.
//
// Reads come from the bytes already received (never from the socket, so a worker never waits
// for a client). Writes are gathered in the connection's answer buffer and `flush()` sends
// them: the status line, headers and body leave in one send, so a small answer is one packet
// and the client wakes once for it. The send has a deadline, so a client that stops reading
// its answer holds a worker for at most `writeSeconds`.
#pragma once

#include <httplib.h>

#include <string_view>

#include "server/front_stage.h"

namespace server {

class RequestStream final : public httplib::Stream {
public:
    RequestStream(ClientConnection& connection, int writeSeconds);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override;

    // Sends what was written from byte `from` on; false when the client did not take it
    // within the deadline.
    bool flush(std::size_t from = 0);

private:
    ClientConnection& connection_;
    std::string_view unread_;
    int writeMs_;
};

}  // namespace server
