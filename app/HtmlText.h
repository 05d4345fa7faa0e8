#pragma once
// Text placed in an HTML page the program writes (the balance report, the
// tour's contact sheet): the characters HTML reads as markup are escaped.
#include <string>

namespace velmora {

std::string EscapeHtml(const std::string& text);

}  // namespace velmora
