// Form decoding and field checks. See form.h.
#include "server/form.h"

#include <charconv>

namespace server {

namespace {

// Returns 0 to 15, or -1 for a character that is no hex digit, which the caller must test before
// combining digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding for one name or value: "a%20b+c" becomes "a b c". The result may hold any
// byte, including NUL from "%00", so UTF-8 and control characters are checked later, on the
// decoded text.
std::string decodeComponent(std::string_view part) {
    std::string out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the part: "%41" has size 3 and passes with i = 0, while
            // "%4" is refused before anything is read past its end.
            if (i + 2 >= part.size()) throw BadRequest("bad percent escape");
            const int high = hexValue(part[i + 1]);
            const int low = hexValue(part[i + 2]);
            if (high < 0 || low < 0) throw BadRequest("bad percent escape");
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so "é", stored as C3 A9, counts
// once. This is right only for valid UTF-8, which `Form::parse` has ensured for stored fields.
std::size_t codePoints(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

// Looks for ASCII controls, including tab, newline and DEL. Bytes of multi-byte characters are
// 0x80 or more, so they never match.
bool hasControl(std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace

// The lead byte gives the length and the first bits, and each continuation byte adds six more: E2
// 82 AC goes 0x2, 0x82, 0x20AC. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        std::uint32_t point;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            point = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            point = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and points past U+10FFFF are not UTF-8.
        if ((length == 2 && point < 0x80) || (length == 3 && point < 0x800) || (length == 4 && point < 0x10000) ||
            (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

bool isFormContentType(std::string_view contentType) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    const std::size_t semicolon = contentType.find(';');
    // Without a semicolon, `find` gives npos and substr keeps the whole value.
    std::string_view type = contentType.substr(0, semicolon);
    while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
    // Equal lengths keep the index into `kForm` in bounds below and rule out longer types that
    // share the prefix.
    if (type.size() != kForm.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        char c = type[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kForm[i]) return false;
    }
    return true;
}

// Splits on "&" and "=" before decoding, so an escaped "%26" or "%3D" stays part of the value. An
// empty body gives a form without fields, and empty pairs, as in "a=1&&b=2", are skipped.
Form Form::parse(std::string_view body) {
    Form form;
    if (body.empty()) return form;
    std::size_t start = 0;
    for (;;) {
        // The last pair has no "&" after it; clamping npos to the body size makes it end there and
        // lets the loop stop.
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first "=" separates: "a=b=c" gives the value "b=c", and a bare "a" gives an
            // empty value.
            const std::size_t equals = pair.find('=');
            std::string name = decodeComponent(pair.substr(0, equals));
            std::string value =
                equals == std::string_view::npos ? std::string() : decodeComponent(pair.substr(equals + 1));
            if (!isValidUtf8(name) || !isValidUtf8(value)) throw BadRequest("invalid UTF-8");
            // Names are compared after decoding, so "a=1&%61=2" is a repeat as well.
            if (form.fields_.count(name)) throw BadRequest("repeated field " + name.substr(0, 32));
            form.fields_.emplace(std::move(name), std::move(value));
        }
        if (end == body.size()) break;
        start = end + 1;
    }
    return form;
}

// The reference points into `fields_` and is valid only as long as the form is; the public readers
// return copies.
const std::string& Form::raw(const std::string& name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) throw BadRequest("missing field " + name);
    return found->second;
}

std::string Form::text(const std::string& name, std::size_t maxChars) const {
    const std::string& value = raw(name);
    if (value.empty()) throw BadRequest("empty field " + name);
    if (codePoints(value) > maxChars) throw BadRequest("field " + name + " too long");
    if (hasControl(value)) throw BadRequest("control character in " + name);
    return value;
}

// Only an absent field gives nullopt; one that is present but empty is still refused by `text`.
std::optional<std::string> Form::optionalText(const std::string& name, std::size_t maxChars) const {
    if (!fields_.count(name)) return std::nullopt;
    return text(name, maxChars);
}

std::int64_t Form::integer(const std::string& name, std::int64_t min, std::int64_t max) const {
    const std::string& value = raw(name);
    std::int64_t number = 0;
    const char* first = value.data();
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // from_chars takes no leading space or plus sign and stops at the first non-digit, so "12x"
    // fails on `end != last`. The largest 64-bit value has 19 digits; the length cap also refuses
    // the smallest one, which takes 20 characters with its sign.
    if (value.empty() || value.size() > 19 || error != std::errc() || end != last) {
        throw BadRequest("field " + name + " is not an integer");
    }
    if (number < min || number > max) throw BadRequest("field " + name + " out of range");
    return number;
}

std::string Form::email(const std::string& name) const {
    std::string value = text(name, 254);
    // `text` counted code points; this bounds the bytes too, which are more when the address has
    // non-ASCII letters.
    if (value.size() > 254) throw BadRequest("field " + name + " too long");
    const std::size_t at = value.find('@');
    // Refuses no "@", "@" as first or last character, and a second "@", so "a@b" passes while "a@"
    // and "a@b@c" do not.
    if (at == std::string::npos || at == 0 || at + 1 == value.size() || value.find('@', at + 1) != std::string::npos ||
        value.find(' ') != std::string::npos) {
        throw BadRequest("field " + name + " is not an e-mail address");
    }
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return value;
}

// The limits count bytes, not characters, and the value is returned exactly as decoded, without
// trimming or changing case.
std::string Form::password(const std::string& name, std::size_t minBytes, std::size_t maxBytes) const {
    const std::string& value = raw(name);
    if (value.size() < minBytes) throw BadRequest("field " + name + " too short");
    if (value.size() > maxBytes) throw BadRequest("field " + name + " too long");
    if (hasControl(value)) throw BadRequest("control character in " + name);
    return value;
}

}  // namespace server
