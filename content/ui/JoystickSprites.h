#pragma once
// The look joystick's pictures, painted in code in white and greys so that the
// images tint them: a round knob with a lighter cap, and the faint ring it
// moves inside.
namespace engine {
class SpriteRegistry;
}

namespace velmora {

class JoystickSprites {
public:
    static constexpr const char* KNOB = "UI/JoystickKnob";
    static constexpr const char* RING = "UI/JoystickRing";

    // Adds both to the registry (replacing earlier ones of the same name).
    static void Register(engine::SpriteRegistry& registry);
};

}  // namespace velmora
