// A parked history answer is written as a success and restated when its row is not recorded:
// the restated answer must be, byte for byte, what the HTTP layer writes for that refusal.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "server/front_stage.h"
#include "server/parked_answer.h"
#include "server/request_stream.h"

namespace server {
namespace {

// The HTTP layer answering one request into a buffer, with the game server's keep-alive
// settings and a handler that answers the status and body it is given.
class OneAnswer : public httplib::Server {
public:
    OneAnswer() {
        set_keep_alive_timeout(2);
        set_keep_alive_max_count(1000);
        Post("/players/history", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status_;
            res.set_content(body_, "application/json");
        });
    }
    std::string answer(int status, const std::string& body, bool closeAfter) {
        status_ = status;
        body_ = body;
        const std::string form = "user_id=2&event=race&data=win";
        ClientConnection connection;
        connection.pending = "POST /players/history HTTP/1.1\r\nHost: x\r\n"
                             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(form.size()) + "\r\n\r\n" + form;
        connection.requestBytes = connection.pending.size();
        RequestStream stream(connection, 5);
        bool closed = false;
        process_request(stream, closeAfter, closed, nullptr);
        return connection.answer;
    }

private:
    int status_ = 200;
    std::string body_;
};

TEST(RestateAnswerTest, ARestatedSuccessIsTheHttpLayersOwnRefusal) {
    struct Case {
        int status;
        std::string body;
        bool closeAfter;
        const char* why;
    };
    const std::vector<Case> cases = {
        {404, R"({"error":"unknown user","success":false})", false, "unknown rider, kept alive: a longer body"},
        {404, R"({"error":"unknown user","success":false})", true, "the connection's last answer says close"},
        {500, R"({"error":"server error","success":false})", false, "a failed row: another reason phrase"},
        {500, R"({"error":"server error","success":false})", true, "failed, closing"},
    };
    OneAnswer http;
    for (const auto& c : cases) {
        std::string answer = http.answer(200, R"({"success":true})", c.closeAfter);
        restateAnswer(answer, c.status, c.body);
        EXPECT_EQ(answer, http.answer(c.status, c.body, c.closeAfter)) << c.why;
    }
}

}  // namespace
}  // namespace server
