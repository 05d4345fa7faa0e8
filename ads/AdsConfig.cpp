/*
 * Reads a test-mode setting without regard to letter case, so that just "false" turns test mode
 * off.
 */
#include "ads/AdsConfig.h"

#include <algorithm>
#include <cctype>

namespace velmora {

bool ParseTestMode(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower != "false";
}

}  // namespace velmora
