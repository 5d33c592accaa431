// The web client against peers that fail in every way the game must survive, the failure
// test, the size and time limits, form encoding on the wire, and a routine awaiting a request
// inside a real world.
#include "engine/net/web_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/engine/net/misbehaving_server.h"

namespace engine::testing {
namespace {

// Polls until the request is done; bounded by the client's own time limits plus slack.
void finish(WebClient& client, const std::shared_ptr<WebRequest>& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) client.poll(50);
    // A failed ASSERT returns from this helper only; the calling test goes on with an unfinished
    // request.
    ASSERT_TRUE(request->isDone());
}

TEST(WebClientFailureTest, EachWayOfFailingIsAFailure) {
    // The peers are declared before the client, so they are destroyed after it and outlive any
    // exchange it still has open.
    MisbehavingServer server;
    ClosingListener closing;
    WebLimits limits;
    limits.exchangeTimeoutMs = 500;  // the held answer must run into it
    WebClient client(limits);
    // A network error reports status 0, even where the peer did begin an answer, as with the
    // oversized ones. An HTTP error keeps its code and is no network error, yet failed() must be
    // true for both.
    struct Case {
        std::string url;
        bool networkError;
        long status;
        const char* why;
    } cases[] = {
        {server.url("/status500"), false, 500, "HTTP 500 with a JSON body"},
        {server.url("/nowhere"), false, 404, "HTTP 404"},
        {server.url("/hold"), true, 0, "an answer slower than the exchange limit"},
        {"http://127.0.0.1:" + std::to_string(closing.port) + "/", true, 0, "connection closed without an answer"},
        {"http://127.0.0.1:" + std::to_string(deadPort()) + "/", true, 0, "nothing listening"},
        {server.url("/sized/1048577"), true, 0, "answer one byte above 1 MiB"},
        {server.url("/chunked-big"), true, 0, "answer above 1 MiB without a length"},
        {"ftp://127.0.0.1/", true, 0, "a scheme other than http(s)"},
    };
    for (const auto& c : cases) {
        auto request = client.get(c.url);
        finish(client, request);
        EXPECT_TRUE(request->failed()) << c.why;
        EXPECT_EQ(request->networkError(), c.networkError) << c.why << ": " << request->error();
        EXPECT_EQ(request->status(), c.status) << c.why;
        if (c.networkError) {
            EXPECT_TRUE(request->body().empty()) << c.why;
        }
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(WebClientTest, AnAnswerOfExactlyTheLimitIsRead) {
    MisbehavingServer server;
    WebClient client;
    // 1048576 is 1024 * 1024. Together with the 1048577 case above this pins the limit as
    // inclusive.
    auto request = client.get(server.url("/sized/1048576"));
    finish(client, request);
    EXPECT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(request->body().size(), 1048576u);
}

TEST(WebClientTest, SeveralRequestsRunAtOnceAndCompleteIndependently) {
    MisbehavingServer server;
    WebClient client;
    auto held = client.get(server.url("/hold"));
    auto quick = client.get(server.url("/sized/3"));
    finish(client, quick);
    EXPECT_EQ(quick->body(), "xxx");
    // The handler of this request waits for the server's destructor, so it cannot have answered
    // yet. When the test ends the client is destroyed first, with the request still open.
    EXPECT_FALSE(held->isDone());
    EXPECT_EQ(client.inFlight(), 1u);
}

TEST(WebClientTest, FormPostsAreUrlEncodedUtf8InFieldOrder) {
    MisbehavingServer server;
    WebClient client;
    FormFields fields;
    // The third value holds the characters that would split or alter the pairs if sent raw: &, =,
    // + and %. The last value is empty and must still be sent, as "a=".
    fields.add("user_id", 12).add("event", "beli motor").add("data", "é&=+%").add("a", "");
    auto request = client.postForm(server.url("/echo"), fields);
    finish(client, request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(request->body(),
              "application/x-www-form-urlencoded\nuser_id=12&event=beli+motor&data=%C3%A9%26%3D%2B%25&a=");
}

TEST(WebClientTest, RequestLogsNeverShowSecretFields) {
    MisbehavingServer server;
    // Log is one shared instance, so the level set here would carry over into later tests; it is
    // put back to Info after the capture.
    Log::instance().setConsoleLevel(LogLevel::Debug);
    Log::instance().startCapture();
    WebClient client;
    FormFields fields;
    fields.add("email", "budi@example.com").addSecret("password", "kata sandi&7").addSecret("token", "tok3n-value");
    auto request = client.postForm(server.url("/echo"), fields);
    finish(client, request);
    // The echo returns the form as it was sent, so this call hands the encoded secrets to the log
    // as ordinary text. The check below expects them gone from here too, which is why it also
    // looks for the encoded password.
    logInfo("Received: ", request->body());
    Log::instance().stopCapture();
    Log::instance().setConsoleLevel(LogLevel::Info);
    bool sawRequest = false;
    for (const auto& line : Log::instance().captured()) {
        sawRequest = sawRequest || line.text.find("WebRequest POST") != std::string::npos;
        for (const char* secret : {"kata sandi&7", "kata+sandi%267", "tok3n-value"}) {
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
        }
    }
    // Without this the loop above would also pass on a capture that holds no request line.
    EXPECT_TRUE(sawRequest);
}

// A component whose routine sends a request and keeps what came back.
class Fetcher : public Component {
public:
    std::string received;
    bool failed = false;
    bool finished = false;
    // The url is taken by value because the coroutine's frame outlives the call that made it; a
    // reference to the caller's temporary would dangle. The client is a reference, so it must
    // still exist when the body runs.
    Routine fetch(WebClient& client, std::string url) {
        auto request = client.get(url);
        co_await waitFor(request);
        failed = request->failed();
        received = request->body();
        // Set last, since the test's loop stops on it and then reads the other two fields.
        finished = true;
    }
};

TEST(WebClientTest, ARoutineAwaitsTheRequestWhileTheWorldPollsTheClient) {
    MisbehavingServer server;
    World world;
    WebClient client;
    world.addSystem(&client);
    auto& fetcher = world.createObject("Fetcher").addComponent<Fetcher>();
    fetcher.startRoutine("fetch", fetcher.fetch(client, server.url("/sized/5")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (!fetcher.finished && std::chrono::steady_clock::now() < deadline) {
        world.runFrame(1.0f / 40.0f);  // beginFrame polls the client
        ++frames;
    }
    // The client is declared after the world and so is destroyed before it; it has to be taken out
    // first. This stands before the ASSERT because a failing ASSERT returns at once and would skip
    // it.
    world.removeSystem(&client);
    ASSERT_TRUE(fetcher.finished);
    EXPECT_FALSE(fetcher.failed);
    EXPECT_EQ(fetcher.received, "xxxxx");
    EXPECT_GE(frames, 1);
}

}  // namespace
}  // namespace engine::testing
