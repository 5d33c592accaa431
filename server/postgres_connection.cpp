// The PostgreSQL connection. See postgres_connection.h.
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

namespace server {

namespace {

// Runs SQL over one libpq session and turns each answer into an SqlResult or an SqlError. A
// statement goes through prepared(), which names its text on first use, then through
// PQexecPrepared, and the PGresult ends in collect(), which reads and frees it. The cached names
// hold only for the current session, so collect() empties them before it resets a lost connection.
// Session and cache are used without a lock, so calls on one object must not overlap.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        // connect_timeout bounds a dead database; the URL's own value wins when it has one.
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        // With expand_dbname set, the URL is unpacked where dbname stands, and libpq keeps the
        // last value given for a keyword; connect_timeout must therefore stay ahead of it.
        const char* values[] = {"5", url.c_str(), nullptr};
        connection_ = PQconnectdbParams(keys, values, /*expand_dbname=*/1);
        if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
            std::string reason = connection_ ? PQerrorMessage(connection_) : "out of memory";
            // A constructor that throws gets no destructor call, so the connection is released
            // here, after its error text was copied. PQfinish accepts null.
            PQfinish(connection_);
            connection_ = nullptr;
            throw SqlError("cannot connect to postgresql: " + reason);
        }
        PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() override { PQfinish(connection_); }

    SqlDialect dialect() const override { return SqlDialect::Postgres; }

    SqlResult run(const std::string& sql, const std::vector<SqlParam>& params) override {
        const std::string& name = prepared(sql, static_cast<int>(params.size()));
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& param : params) {
            if (const auto* number = std::get_if<std::int64_t>(&param)) {
                texts.push_back(std::to_string(*number));
            } else {
                texts.push_back(std::get<std::string>(param));
            }
        }
        std::vector<const char*> values;
        // These pointers lead into texts, which must stay alive and unchanged until PQexecPrepared
        // returns.
        for (const auto& text : texts) values.push_back(text.c_str());
        PGresult* answer = PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()), values.data(),
                                          nullptr, nullptr, 0);
        return collect(answer);
    }

    void runScript(const std::string& sql) override {
        PGresult* answer = PQexec(connection_, sql.c_str());
        collect(answer);
    }

    void beginWrite() override { run("BEGIN", {}); }

private:
    const std::string& prepared(const std::string& sql, int parameterCount) {
        if (auto found = names_.find(sql); found != names_.end()) return found->second;
        // The map's size numbers the names: the first statement is s0, the second s1. A failed
        // prepare throws before the emplace, so its number goes to the next statement.
        std::string name = "s" + std::to_string(names_.size());
        collect(PQprepare(connection_, name.c_str(), sql.c_str(), parameterCount, nullptr));
        return names_.emplace(sql, std::move(name)).first->second;
    }

    SqlResult collect(PGresult* answer) {
        // libpq reports a null answer as a fatal error, so it takes the failure path below.
        const auto status = PQresultStatus(answer);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The primary message only: the detail lines can quote the values of a row.
            const char* primary = answer ? PQresultErrorField(answer, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
            std::string reason = primary ? primary : PQerrorMessage(connection_);
            PQclear(answer);
            if (PQstatus(connection_) != CONNECTION_OK) {
                // The prepared statements went with the old session.
                names_.clear();
                PQreset(connection_);
            }
            // The failed statement is not run again, even after a successful reset; a transaction
            // open in the old session is gone.
            throw SqlError("postgresql: " + reason);
        }
        SqlResult result;
        const int rows = PQntuples(answer);
        const int columns = PQnfields(answer);
        for (int r = 0; r < rows; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(answer, r, c)) {
                    row.emplace_back(std::nullopt);
                } else {
                    row.emplace_back(std::string(PQgetvalue(answer, r, c), static_cast<std::size_t>(PQgetlength(answer, r, c))));
                }
            }
            result.rows.push_back(std::move(row));
        }
        const char* affected = PQcmdTuples(answer);
        // The text is empty for statements that count no rows, such as BEGIN, and stoll would
        // throw on it.
        result.affected = (affected && *affected) ? std::stoll(affected) : 0;
        PQclear(answer);
        return result;
    }

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace server
