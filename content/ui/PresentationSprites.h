#pragma once
// The pictures of the stage presentations, painted in code in white and greys
// so that each image tints them with its colour: the title card's shield and
// glow, the emblems' ribbon, crystal, wing, trumpet and shine, the wave banner
// and its caption, and the digits 0 to 9 of the stage and wave numbers.
#include <string>

namespace engine {
class SpriteRegistry;
}

namespace velmora {

class PresentationSprites {
public:
    static constexpr const char* SHIELD = "UI/Presentation/Shield";
    static constexpr const char* GLOW = "UI/Presentation/Glow";
    static constexpr const char* SHINE = "UI/Presentation/Shine";
    static constexpr const char* RIBBON = "UI/Presentation/Ribbon";
    static constexpr const char* CRYSTAL = "UI/Presentation/Crystal";
    static constexpr const char* WING = "UI/Presentation/Wing";        // a left wing, root at its right
    static constexpr const char* TRUMPET = "UI/Presentation/Trumpet";  // mouthpiece left, bell right
    static constexpr const char* BANNER = "UI/Presentation/Banner";
    static constexpr const char* WAVE_CAPTION = "UI/Presentation/WaveCaption";  // the word WAVE

    // "UI/Presentation/Digit<d>".
    static std::string Digit(int digit);

    // Adds every one of them to the registry (replacing earlier ones of the same name).
    static void Register(engine::SpriteRegistry& registry);
};

}  // namespace velmora
