// Request framing. See request_framing.h.
#include "server/request_framing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace server {

namespace {

// Measures one request at the front of a byte buffer without consuming or copying it. frameRequest
// first looks for the blank line through headerEnd, then walks the header lines for the body's
// length, and last checks whether that many bytes have arrived. It keeps no state between calls,
// so an Incomplete answer means calling again with the same bytes plus the new ones. The views
// used on the way point into the caller's buffer, while a refusal carries its own reason text.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

RequestFrame refused(int status, std::string reason) {
    RequestFrame frame;
    frame.kind = RequestFrame::Kind::Refused;
    frame.status = status;
    frame.reason = std::move(reason);
    return frame;
}

// The end of the header block (just past its blank line), or npos. Lines may end in LF alone.
std::size_t headerEnd(std::string_view bytes) {
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
        if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
    }
    return std::string_view::npos;
}

}  // namespace

RequestFrame frameRequest(std::string_view bytes, std::size_t maxHeaderBytes, std::size_t maxBodyBytes) {
    const std::size_t end = headerEnd(bytes);
    if (end == std::string_view::npos || end > maxHeaderBytes) {
        // Without a blank line the request may still be growing, so it is refused only once the
        // buffer itself exceeds the limit; a header of exactly maxHeaderBytes passes.
        if (bytes.size() > maxHeaderBytes || (end != std::string_view::npos && end > maxHeaderBytes)) {
            return refused(431, "request header too large");
        }
        return {};
    }

    std::optional<std::size_t> contentLength;
    std::string_view head = bytes.substr(0, end);
    head.remove_prefix(std::min(head.size(), head.find('\n') + 1));  // the request line
    while (!head.empty()) {
        const std::size_t newline = head.find('\n');
        const std::string_view line = head.substr(0, newline);
        head.remove_prefix(newline == std::string_view::npos ? head.size() : newline + 1);
        const std::size_t colon = line.find(':');
        // The closing blank line has no colon either and is passed over here.
        if (colon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Transfer-Encoding")) return refused(411, "length required");
        if (!equalsIgnoringCase(name, "Content-Length")) continue;
        std::size_t length = 0;
        const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The digits must fill the whole value: "12" passes, while "+12", "-1", "12, 12" and a
        // number too big for size_t are refused.
        if (value.empty() || error != std::errc() || stop != value.data() + value.size()) {
            return refused(400, "bad content length");
        }
        // A repeated header with the same number is accepted; 5 followed by 6 is not.
        if (contentLength && *contentLength != length) return refused(400, "bad content length");
        contentLength = length;
    }

    RequestFrame frame;
    const std::size_t body = contentLength.value_or(0);
    if (body > maxBodyBytes) {
        frame.kind = RequestFrame::Kind::Complete;  // the HTTP layer answers 413 from the header alone
        frame.length = end;
        frame.closeAfter = true;
        return frame;
    }
    // Since end lies within the buffer, the subtraction cannot wrap. A 100-byte header with a
    // 20-byte body stays Incomplete at 119 bytes and is Complete at 120.
    if (bytes.size() - end < body) return frame;
    frame.kind = RequestFrame::Kind::Complete;
    // Bytes beyond this length belong to the next request on the connection and are not counted.
    frame.length = end + body;
    return frame;
}

}  // namespace server
