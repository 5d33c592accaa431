// Where one HTTP/1.1 request ends in the bytes a connection has sent so far.
//
// The front stage reads requests on its own and hands only complete ones to the workers, so
// it must know when a request is whole: the header block up to its blank line, then exactly
// Content-Length bytes of body. What it cannot frame safely it refuses before any worker
// sees it: a header block too long, a Content-Length that is not one plain number (two
// differing values would let a proxy and this server see different requests), or a chunked
// body (the game never sends one). A declared body above the limit is handed on at once, so
// the HTTP layer answers 413 without waiting for bytes it will not read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

struct RequestFrame {
    enum class Kind { Incomplete, Complete, Refused };
    Kind kind = Kind::Incomplete;
    std::size_t length = 0;  // Complete: the bytes of this request at the front of the buffer
    bool closeAfter = false; // Complete: the body was not framed, so the connection ends after the answer
    int status = 0;          // Refused: the answer's status
    std::string reason;      // Refused: the answer's short reason
};

RequestFrame frameRequest(std::string_view bytes, std::size_t maxHeaderBytes, std::size_t maxBodyBytes);

}  // namespace server
