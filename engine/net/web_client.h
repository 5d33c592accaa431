// Web requests on libcurl's multi interface, polled by the main loop.
//
// Added to the world as a system, the client polls its transfers at the start of every frame
// (beginFrame), so requests advance and complete on the main thread without blocking it and
// without threads. Each request has time limits (connection, whole exchange) so a dead server
// cannot hold a routine, and an answer larger than the limit is refused as a failure. Only
// http:// and https:// are spoken and redirects are not followed. The client owns the curl
// handles; the requests it hands out are shared with the routines that wait for them. libcurl
// is opened with the first request sent (curl_library.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/net/form_encoding.h"
#include "engine/net/web_request.h"

namespace engine {

struct WebLimits {
    long connectTimeoutMs = 5000;
    long exchangeTimeoutMs = 15000;
    std::size_t maxAnswerBytes = 1024 * 1024;
};

class WebClient : public WorldSystem {
public:
    explicit WebClient(WebLimits limits = {});
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url);
    std::shared_ptr<WebRequest> postForm(const std::string& url, const FormFields& fields);

    void beginFrame(World&) override { poll(); }
    // Advances every transfer and completes the finished ones. With `waitMs` above 0 it first
    // waits up to that long for network activity (for tools and tests; the loop never waits).
    void poll(int waitMs = 0);
    std::size_t inFlight() const;
    // A request's time limits are wall-clock time: a headless run waits for them as a player would.
    bool waitingOnRealTime() const override { return inFlight() > 0; }

private:
    struct Transfer;
    static std::size_t collect(char* data, std::size_t size, std::size_t count, void* transfer);
    std::shared_ptr<WebRequest> start(std::shared_ptr<WebRequest> request, const std::string* formBody);

    WebLimits limits_;
    void* multi_ = nullptr;  // CURLM*
    struct Transfers;
    std::unique_ptr<Transfers> transfers_;
};

}  // namespace engine
