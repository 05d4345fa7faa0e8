/*
 * Escapes text for element content and double-quoted attributes in one pass over the input, so the
 * ampersand of an entity just written is not escaped again.
 */
#include "app/HtmlText.h"

namespace velmora {

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace velmora
