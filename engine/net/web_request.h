// One HTTP exchange in flight or finished: what a routine waits for.
//
//   auto request = client.postForm(url, fields);
//   co_await waitFor(request);
//   if (request->failed()) { logInfo("gagal ..."); co_return; }
//   use(request->body());
//
// The web client fills it in on the main thread while it polls; the routine only reads it.
// Failure test: the request did not reach the server (network error, time limit, an answer
// too large) or the server answered with status 400 or above.
#pragma once

#include <string>

#include "engine/core/routine.h"

namespace engine {

class WebRequest : public AsyncOperation {
public:
    WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

    bool isDone() const override { return done_; }
    bool failed() const { return networkError_ || status_ >= 400; }
    bool networkError() const { return networkError_; }
    long status() const { return status_; }            // 0 when no answer came
    const std::string& body() const { return body_; }  // the answer, when one came
    const std::string& error() const { return error_; }
    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }

private:
    friend class WebClient;
    std::string method_, url_;
    bool done_ = false;
    bool networkError_ = false;
    long status_ = 0;
    std::string body_, error_;
};

}  // namespace engine
