#pragma once
// Small helpers that lay out interface elements the way an editor would:
// an element is an object with a RectTransform placed by anchor, anchored
// position, size and pivot (canvas units, 1920x1080 reference).
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class World;
class GameObject;
class Transform;
class Image;
class Text;
class Button;
class Canvas;
class ParticleSystem;
}  // namespace engine

namespace velmora {

namespace anchors {
inline constexpr glm::vec2 CENTER{0.5f, 0.5f};
inline constexpr glm::vec2 TOP_LEFT{0.f, 1.f};
inline constexpr glm::vec2 TOP{0.5f, 1.f};
inline constexpr glm::vec2 TOP_RIGHT{1.f, 1.f};
inline constexpr glm::vec2 LEFT{0.f, 0.5f};
inline constexpr glm::vec2 RIGHT{1.f, 0.5f};
inline constexpr glm::vec2 BOTTOM_LEFT{0.f, 0.f};
inline constexpr glm::vec2 BOTTOM{0.5f, 0.f};
inline constexpr glm::vec2 BOTTOM_RIGHT{1.f, 0.f};
}  // namespace anchors

// Where an element stands: its name, anchor, anchored position, size and pivot.
struct UIPlacement {
    const char* Name;
    glm::vec2 Anchor;
    glm::vec2 Position;
    glm::vec2 Size;
    glm::vec2 Pivot = anchors::CENTER;
};

class UIBuilder {
public:
    explicit UIBuilder(engine::World& world) : world(world) {}

    // A root canvas (1920x1080 reference) drawn in `sortingOrder`.
    engine::GameObject* Canvas(const std::string& name, int sortingOrder = 0);
    // An element placed by anchor and anchored position, pivot at its centre by default.
    engine::GameObject* Element(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size, glm::vec2 pivot = anchors::CENTER);
    engine::GameObject* Element(engine::GameObject* parent, const UIPlacement& at) {
        return Element(parent, at.Name, at.Anchor, at.Position, at.Size, at.Pivot);
    }
    // An element covering its whole parent.
    engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name);

    static engine::Image* AddImage(engine::GameObject* element, glm::vec4 color,
                                   const std::string& sprite = {});
    // An image that fills partly (health and mana bars, cooldown clocks, the loading bar).
    static engine::Image* AddFilledImage(engine::GameObject* element, glm::vec4 color, bool radial);
    static engine::Text* AddText(engine::GameObject* element, const std::string& value, float fontSize,
                                 glm::vec4 color = {1.f, 1.f, 1.f, 1.f});
    static engine::Button* AddButton(engine::GameObject* element);
    // A burst of `count` sparks, held until it is played (on real time): the
    // menus' celebrations. `minSpeed` and `maxSpeed` in canvas units a second.
    static engine::ParticleSystem* AddBurst(engine::GameObject* element, glm::vec4 color, int count,
                                            float minSpeed, float maxSpeed);
    // A dark rim round the text's glyphs, a fifteenth of its size (at least 3
    // units), so a light or golden text reads over the valley or the parchment.
    static engine::Text* Outline(engine::Text* text);

    // The least a control's hit area spans, in canvas units: 44 CSS px on a
    // phone 360 px high, whose canvas unit is a third of a pixel, is 132; a
    // little more keeps it there on a panel still settling by a fraction.
    static constexpr float MIN_TOUCH_SIZE = 140.f;
    // Gives every control under `root` (buttons and other pressable elements,
    // inactive ones included) a hit area of at least MIN_TOUCH_SIZE on each
    // side; their pictures stay as drawn.
    static void GrowTouchTargets(engine::GameObject& root);

    // The contrast a text must reach against what is behind it to read easily.
    static constexpr float READABLE_CONTRAST = 4.5f;

    // An image element with a centred label: the usual menu button. The white
    // label is outlined on a button too bright for it.
    engine::GameObject* LabelledButton(engine::GameObject* parent, const std::string& name,
                                       const std::string& label, glm::vec2 anchor, glm::vec2 position,
                                       glm::vec2 size, glm::vec4 color);
    engine::GameObject* LabelledButton(engine::GameObject* parent, const UIPlacement& at,
                                       const std::string& label, glm::vec4 color) {
        return LabelledButton(parent, at.Name, label, at.Anchor, at.Position, at.Size, color);
    }

private:
    engine::World& world;
};

}  // namespace velmora
