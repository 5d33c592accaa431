// Reading and validating the form of a request.
//
// The body of every POST is "application/x-www-form-urlencoded". `Form::parse` decodes it
// strictly: a bad percent escape, invalid UTF-8 or a field given twice is refused. The
// readers below take one field each, check it against its bounds and throw `BadRequest` with
// a short reason that becomes the 400 answer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool isValidUtf8(std::string_view text);

// True for the form's media type, "application/x-www-form-urlencoded" in any letter case,
// alone or followed by parameters ("; charset=UTF-8"); a longer type that only starts with it
// is another type.
bool isFormContentType(std::string_view contentType);

class Form {
public:
    static Form parse(std::string_view body);

    // A text field of 1..maxChars characters (code points) with no control characters.
    std::string text(const std::string& name, std::size_t maxChars) const;
    // Like text() but absent is allowed.
    std::optional<std::string> optionalText(const std::string& name, std::size_t maxChars) const;
    // A decimal integer in [min, max].
    std::int64_t integer(const std::string& name, std::int64_t min, std::int64_t max) const;
    // An e-mail address: at most 254 characters, one "@" with text on both sides, no spaces.
    // Returned lower-cased in its ASCII letters so one address cannot register twice.
    std::string email(const std::string& name) const;
    // A password: minBytes..maxBytes bytes of text with no control characters (never shown).
    std::string password(const std::string& name, std::size_t minBytes, std::size_t maxBytes) const;

private:
    const std::string& raw(const std::string& name) const;
    std::map<std::string, std::string> fields_;
};

}  // namespace server
