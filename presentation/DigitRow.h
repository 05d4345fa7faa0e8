#pragma once
// A number shown as a row of digit images: one copy of the digit's template per
// decimal digit, left to right, side by side. The holder's pivot says where the
// row stands in it: at its left edge (pivot x 0, a number that follows its word),
// centred (0.5) or at its right edge (1).
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {
class Container;
class GameObject;
}  // namespace engine

namespace velmora {

class DigitRow {
public:
    static constexpr int DIGIT_COUNT = 10;
    using Templates = std::array<engine::Template, DIGIT_COUNT>;

    // Destroys every child of `holder` (at the end of the frame, as destruction
    // goes) and creates the digits of `number` under it, through the container so
    // they are injected. Returns the new digits, left to right; a digit whose
    // template is empty is left out.
    static std::vector<engine::GameObject*> Build(engine::Container& container, engine::GameObject& holder,
                                                  const Templates& templates, int number);
    // Places `digits` (children of `holder`) side by side by their widths, left to right.
    static void LayOut(const std::vector<engine::GameObject*>& digits, const engine::GameObject& holder);
    // The decimal digits of a number, most significant first ("12" for 12; a sign is dropped).
    static std::vector<int> DigitsOf(int number);
};

}  // namespace velmora
