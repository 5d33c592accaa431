// Form fields of a web request and their "application/x-www-form-urlencoded" encoding.
//
// Fields keep the order they were added in, which is the order they go on the wire. Values
// are UTF-8 text; integers are sent as their decimal text. A field marked secret (a password,
// a token) has its value registered with the log's redactor when the form is built, so no
// log line can show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FormField {
    std::string name;
    std::string value;
};

class FormFields {
public:
    FormFields& add(std::string name, std::string value);
    FormFields& add(std::string name, long long value);
    FormFields& addSecret(std::string name, std::string value);

    const std::vector<FormField>& fields() const { return fields_; }
    // name=value pairs joined by "&", both percent-encoded, a space as "+".
    std::string encode() const;

private:
    std::vector<FormField> fields_;
};

// Percent-encodes one name or value: letters, digits and "-._~" stay, a space becomes "+",
// every other byte becomes %XX.
std::string formEncode(std::string_view text);

}  // namespace engine
