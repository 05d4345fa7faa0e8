#pragma once
// Things the interface draws: images and texts. Plain data for the renderer;
// headless ignores it. A graphic with RaycastTarget takes pointer hits.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct Rect;

class Graphic : public Component {
public:
    glm::vec4 Color{1.f, 1.f, 1.f, 1.f};
    bool RaycastTarget = true;
    // The area that takes pointer hits is the rectangle grown about its centre
    // to at least this size (canvas units, before the element's scale): a small
    // picture can still be a thumb-sized control. 0 keeps the rectangle itself.
    glm::vec2 MinHitSize{0.f, 0.f};

    RectTransform* GetRect() const;
    // Where on the screen pointer hits land on it (pixels; needs a RectTransform).
    Rect HitRect() const;
    // Draw order among all graphics (set by the interface each frame).
    int DrawIndex() const { return drawIndex; }

private:
    friend class UISystem;
    int drawIndex = 0;
};

enum class ImageTypeEnum { Simple, Filled };
enum class FillMethodEnum { Horizontal, Vertical, Radial360 };
enum class UIMaterialEnum { Normal, Disabled };

class Image : public Graphic {
public:
    std::string Sprite;  // sprite name; empty draws a plain rectangle
    ImageTypeEnum Type = ImageTypeEnum::Simple;
    FillMethodEnum FillMethod = FillMethodEnum::Horizontal;
    float FillAmount = 1.f;
    bool FillClockwise = true;
    int FillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    UIMaterialEnum Material = UIMaterialEnum::Normal;
    float Dissolve = 0.f;  // 0 whole, 1 gone
    bool Shine = false;
    bool PreserveAspect = false;
};

enum class TextAlignEnum { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { RaycastTarget = false; }
    std::string Value;
    float FontSize = 48.f;  // canvas units
    bool Bold = false;
    TextAlignEnum Align = TextAlignEnum::Center;
    // A rim drawn around every glyph, under it, so the text reads on any
    // background: its colour (alpha 0: none) and width in canvas units.
    glm::vec4 OutlineColor{0.f, 0.f, 0.f, 0.f};
    float OutlineWidth = 0.f;
};

}  // namespace engine
