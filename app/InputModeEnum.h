#pragma once
// How the bot and the monkey press: with the mouse, by touch as a phone player
// does, or (the monkey's way) a mix of both.
#include <optional>
#include <string_view>

namespace velmora {

enum class InputModeEnum { Mixed, Mouse, Touch };

// The command line's "mouse" or "touch"; none for anything else (the default way).
inline std::optional<InputModeEnum> ParseInputMode(std::string_view text) {
    if (text == "mouse") return InputModeEnum::Mouse;
    if (text == "touch") return InputModeEnum::Touch;
    return std::nullopt;
}

}  // namespace velmora
