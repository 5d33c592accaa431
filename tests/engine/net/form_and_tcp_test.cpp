// Form encoding by table, and the TCP connection's time limits against silent and absent peers.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/form_encoding.h"
#include "engine/net/tcp_client.h"
#include "tests/engine/net/misbehaving_server.h"

namespace engine::testing {
namespace {

TEST(FormEncodingTest, EncodesEveryByteThatIsNotUnreserved) {
    // The text is encoded byte by byte, so é, two bytes in UTF-8, becomes two escapes, %C3%A9. A
    // space turns into a plus, which is why a literal plus has to be escaped as %2B.
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"beli motor", "beli+motor"},
        {"a+b", "a%2Bb"},
        {"k=v&x", "k%3Dv%26x"},
        {"100%", "100%25"},
        {"é", "%C3%A9"},
        {"\n\t", "%0A%09"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(formEncode(c.text), c.encoded) << c.text;
}

TEST(TcpConnectionTest, RefusedAndSilentPeersFailWithinTheirLimits) {
    using namespace std::chrono_literals;
    EXPECT_THROW(TcpConnection("127.0.0.1", deadPort(), 1000ms), TcpError);
    EXPECT_THROW(TcpConnection("no-such-host.invalid", 80, 1000ms), TcpError);

    // A server that never answers: the read gives up after its limit.
    MisbehavingServer server;
    TcpConnection connection("127.0.0.1", server.port, 1000ms);
    // The /hold handler waits until the server's destructor releases it, so the connection stays
    // open and no byte arrives during the read.
    connection.sendAll("GET /hold HTTP/1.1\r\nHost: x\r\n\r\n", 1000ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(connection.receive(1024, 200ms), TcpError);
    // The bound is far above the 200 ms limit, so a loaded machine still passes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(TcpConnectionTest, AClosingPeerReadsAsEmpty) {
    using namespace std::chrono_literals;
    ClosingListener closing;
    TcpConnection connection("127.0.0.1", closing.port, 1000ms);
    // An orderly close gives an empty result, not a TcpError as the time-out above does.
    EXPECT_EQ(connection.receive(1024, 2000ms), "");
}

}  // namespace
}  // namespace engine::testing
