// Form encoding. See form_encoding.h.
#include "engine/net/form_encoding.h"

#include "engine/core/log.h"

namespace engine {

// Builds a form body from ordered fields: formEncode escapes each name and value byte by byte, and
// encode joins the results. addSecret registers its value with the log before storing the field as
// add does.
std::string formEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so bytes above 127 still give table indexes from 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
            byte == '.' || byte == '_' || byte == '~') {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            // The high four bits come first: "/" is 0x2F and gives %2F.
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

FormFields& FormFields::add(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value)});
    return *this;
}

FormFields& FormFields::add(std::string name, long long value) { return add(std::move(name), std::to_string(value)); }

FormFields& FormFields::addSecret(std::string name, std::string value) {
    // Both registrations must come before the value is moved into the field.
    Log::instance().addSecret(value);
    // The encoded form is what a request log would show.
    Log::instance().addSecret(formEncode(value));
    return add(std::move(name), std::move(value));
}

std::string FormFields::encode() const {
    std::string body;
    for (const auto& field : fields_) {
        // An empty body marks the first field, since each field adds at least "=".
        if (!body.empty()) body.push_back('&');
        body += formEncode(field.name);
        body.push_back('=');
        body += formEncode(field.value);
    }
    return body;
}

}  // namespace engine
