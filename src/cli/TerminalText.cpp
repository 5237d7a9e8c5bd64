/*
 * Makes text fit for a terminal. Backslash, newline and tab are written as escapes, well-formed
 * printable UTF-8 is kept as it is, and every other byte is shown as \x followed by two hex
 * digits.
 */
#include "TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace dotsmith::cli {

namespace {

// The length of the well-formed UTF-8 character at text[at] that is no
// control character, or 0.
size_t PrintableCharacter(std::string_view text, size_t at) {
    // Past the end of text, byte reads 0. A sequence cut short therefore fails the continuation
    // check instead of reading out of range.
    const auto byte = [&](size_t i) { return at + i < text.size() ? uint8_t(text[at + i]) : uint8_t(0); };
    const uint8_t lead = byte(0);
    // Printable ASCII runs from 0x20 to 0x7E; control bytes and DEL fall through to length 0.
    if (lead >= 0x20 && lead < 0x7F) return 1;
    // Continuation bytes, C0, C1 and F5 to FF are never valid lead bytes, so they give length 0.
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates, code points past U+10FFFF and the C1 controls.
    const uint8_t second = byte(1);
    // For example, C2 followed by 80 to 9F encodes U+0080 to U+009F, the C1 controls, so it is
    // refused.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90) || (lead == 0xC2 && second < 0xA0)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string TerminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\\') {
            // Doubling the backslash keeps the output unambiguous, so a literal "\n" in the input
            // cannot be mistaken for an escaped newline.
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (const size_t length = PrintableCharacter(text, at); length > 0) {
            shown.append(text.substr(at, length));
            at += length;
            continue;
        } else {
            // Five bytes hold the four characters of an escape plus the terminating NUL. For
            // example, byte 0x1B is shown as \x1b.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", unsigned(uint8_t(c)));
            shown += escape;
        }
        ++at;
    }
    return shown;
}

}  // namespace dotsmith::cli
