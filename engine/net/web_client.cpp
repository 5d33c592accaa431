// The polled web client. See web_client.h.
#include "engine/net/web_client.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/net/curl_library.h"

namespace engine {

// Runs HTTP requests through a libcurl multi handle, whose transfers progress only when poll is
// called. start creates an easy handle and a Transfer; poll lets curl work, copies each result
// into the shared WebRequest and discards the pair. collect receives the answer bytes in between.
// The map from handle to Transfer is the record of what is in flight, and a Transfer must outlive
// its handle because curl holds pointers into it.
struct WebClient::Transfer {
    // Shared with the caller, so the request survives even if the caller drops its copy.
    std::shared_ptr<WebRequest> request;
    std::string formBody;  // curl reads the body from here until the transfer ends
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

struct WebClient::Transfers {
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> byHandle;
};

std::size_t WebClient::collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = transfer->request->body_;
    // The whole chunk is refused: with a limit of 100 and 90 stored, 20 more fail while 10 more
    // fit exactly.
    if (body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

// libcurl is opened by the first request, not by the client: a game that never sends one (a
// headless title, a race) never loads it.
WebClient::WebClient(WebLimits limits) : limits_(limits), transfers_(std::make_unique<Transfers>()) {}

WebClient::~WebClient() {
    if (multi_ == nullptr) return;  // no request was ever sent
    auto* multi = static_cast<CURLM*>(multi_);
    // Callers may still hold these requests, so each is marked finished instead of being left
    // pending.
    for (auto& [handle, transfer] : transfers_->byHandle) {
        curl::api().multiRemoveHandle(multi, handle);
        curl::api().easyCleanup(handle);
        transfer->request->networkError_ = true;
        transfer->request->error_ = "cancelled";
        transfer->request->done_ = true;
    }
    curl::api().multiCleanup(multi);
}

std::shared_ptr<WebRequest> WebClient::get(const std::string& url) {
    logDebug("WebRequest GET ", url);
    return start(std::make_shared<WebRequest>("GET", url), nullptr);
}

std::shared_ptr<WebRequest> WebClient::postForm(const std::string& url, const FormFields& fields) {
    const std::string body = fields.encode();
    // The redactor blanks the secret fields of this line.
    logDebug("WebRequest POST ", url, " ", body);
    return start(std::make_shared<WebRequest>("POST", url), &body);
}

std::shared_ptr<WebRequest> WebClient::start(std::shared_ptr<WebRequest> request, const std::string* formBody) {
    if (multi_ == nullptr) multi_ = curl::api().multiInit();
    CURL* handle = curl::api().easyInit();
    // Failure comes back as an already finished request, so callers check one kind of result.
    if (!handle) {
        request->networkError_ = true;
        request->error_ = "curl_easy_init failed";
        request->done_ = true;
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->maxBytes = limits_.maxAnswerBytes;
    curl::api().easySetopt(handle, CURLOPT_URL, request->url().c_str());
    curl::api().easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is delivered as the answer, with its own status.
    curl::api().easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl::api().easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl::api().easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl::api().easySetopt(handle, CURLOPT_TIMEOUT_MS, limits_.exchangeTimeoutMs);
    // Stops answers that announce too large a size; collect catches those that announce none.
    curl::api().easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxAnswerBytes));
    curl::api().easySetopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl::api().easySetopt(handle, CURLOPT_WRITEDATA, transfer.get());
    curl::api().easySetopt(handle, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (formBody) {
        // curl does not copy this body, so the pointer must lead into the Transfer and not to the
        // caller's string.
        transfer->formBody = *formBody;
        curl::api().easySetopt(handle, CURLOPT_POSTFIELDS, transfer->formBody.c_str());
        curl::api().easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->formBody.size()));
    }
    if (curl::api().multiAddHandle(static_cast<CURLM*>(multi_), handle) != CURLM_OK) {
        curl::api().easyCleanup(handle);
        request->networkError_ = true;
        request->error_ = "curl_multi_add_handle failed";
        request->done_ = true;
        return request;
    }
    // Moving the unique_ptr leaves the Transfer at the same address, so the pointers given to curl
    // stay valid.
    transfers_->byHandle.emplace(handle, std::move(transfer));
    return request;
}

void WebClient::poll(int waitMs) {
    // Also covers a client that has sent nothing, whose multi_ is still null.
    if (transfers_->byHandle.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    if (waitMs > 0) curl::api().multiPoll(multi, nullptr, 0, waitMs, nullptr);
    int running = 0;
    curl::api().multiPerform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl::api().multiInfoRead(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* handle = message->easy_handle;
        const auto found = transfers_->byHandle.find(handle);
        if (found == transfers_->byHandle.end()) continue;
        Transfer& transfer = *found->second;
        WebRequest& request = *transfer.request;
        const CURLcode result = message->data.result;
        // CURLE_OK means an answer arrived, whatever its status: a 404 is stored in status_ and is
        // no network error.
        if (result == CURLE_OK) {
            long status = 0;
            curl::api().easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            request.status_ = status;
        } else {
            request.networkError_ = true;
            request.body_.clear();
            if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                request.error_ = "answer larger than " + std::to_string(limits_.maxAnswerBytes) + " bytes";
            } else {
                // The error buffer can be empty, and then the general text for the code is used.
                request.error_ = transfer.errorText[0] ? transfer.errorText : curl::api().easyStrerror(result);
            }
        }
        request.done_ = true;
        // The message belongs to curl and is invalid once the handle is removed, so its result is
        // read earlier. Erasing comes last because it frees the Transfer that curl's handle points
        // into.
        curl::api().multiRemoveHandle(multi, handle);
        curl::api().easyCleanup(handle);
        transfers_->byHandle.erase(found);
    }
}

std::size_t WebClient::inFlight() const { return transfers_->byHandle.size(); }

}  // namespace engine
