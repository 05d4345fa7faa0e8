/*
 * Builds interface trees in the world out of objects and components. A canvas comes first,
 * elements are created under it, and the Add helpers then attach pictures, texts, buttons or
 * particles, returning the new component so the caller can set the rest. LabelledButton chains
 * these steps. GrowTouchTargets belongs at the end, since it reaches only controls that exist when
 * it is called.
 */
#include "content/widgets/UIBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

engine::GameObject* UIBuilder::Canvas(const std::string& name, int sortingOrder) {
    engine::GameObject* root = world.CreateGameObject(name);
    root->SetLayer(engine::Layers::UI);
    root->AddComponent<engine::Canvas>()->SortingOrder = sortingOrder;
    return root;
}

// `parent` is dereferenced and must not be null. The UI layer is set on each new object
// explicitly, here as in Canvas and Stretched.
engine::GameObject* UIBuilder::Element(engine::GameObject* parent, const std::string& name, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    engine::GameObject* element = world.CreateGameObject(name, &parent->GetTransform());
    element->SetLayer(engine::Layers::UI);
    element->AddComponent<engine::RectTransform>()->Place(anchor, position, size, pivot);
    return element;
}

engine::GameObject* UIBuilder::Stretched(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* element = world.CreateGameObject(name, &parent->GetTransform());
    element->SetLayer(engine::Layers::UI);
    element->AddComponent<engine::RectTransform>()->Stretch();
    return element;
}

engine::Image* UIBuilder::AddImage(engine::GameObject* element, glm::vec4 color, const std::string& sprite) {
    auto* image = element->AddComponent<engine::Image>();
    image->Color = color;
    image->Sprite = sprite;
    return image;
}

// The fill origin is chosen together with the fill method. Such an image takes no pointer hits, so
// it cannot block a control beneath it, and GrowTouchTargets passes over it. The filled amount is
// left to the caller.
engine::Image* UIBuilder::AddFilledImage(engine::GameObject* element, glm::vec4 color, bool radial) {
    engine::Image* image = AddImage(element, color);
    image->Type = engine::ImageTypeEnum::Filled;
    image->FillMethod = radial ? engine::FillMethodEnum::Radial360 : engine::FillMethodEnum::Horizontal;
    image->FillOrigin = radial ? 2 : 0;
    image->RaycastTarget = false;
    return image;
}

engine::Text* UIBuilder::AddText(engine::GameObject* element, const std::string& value, float fontSize,
                                 glm::vec4 color) {
    auto* text = element->AddComponent<engine::Text>();
    text->Value = value;
    text->FontSize = fontSize;
    text->Color = color;
    return text;
}

engine::Text* UIBuilder::Outline(engine::Text* text) {
    text->OutlineColor = {0.05f, 0.04f, 0.08f, 1.f};
    // Read from the font size at this moment, so set the size first. Size 60 gives 4; below 45 the
    // minimum of 3 applies.
    text->OutlineWidth = std::max(3.f, text->FontSize / 15.f);
    return text;
}

engine::ParticleSystem* UIBuilder::AddBurst(engine::GameObject* element, glm::vec4 color, int count,
                                            float minSpeed, float maxSpeed) {
    auto* particles = element->AddComponent<engine::ParticleSystem>();
    particles->Looping = false;
    particles->PlayOnAwake = false;
    // Lets the sparks move even while game time is stopped.
    particles->UseUnscaledTime = true;
    // With no steady emission, the sparks come only from the single burst at time 0 added below.
    particles->EmissionRate = 0.f;
    particles->Bursts.push_back({0.f, count});
    particles->StartColor = color;
    particles->StartLifetime = engine::MinMax(0.4f, 0.8f);
    particles->StartSpeed = engine::MinMax(minSpeed, maxSpeed);
    particles->StartSize = engine::MinMax(12.f, 24.f);
    return particles;
}

engine::Button* UIBuilder::AddButton(engine::GameObject* element) {
    return element->AddComponent<engine::Button>();
}

// The caption's size follows the button's height, not the label's length: a height of 80 gives 36,
// and a long label needs a wider button.
engine::GameObject* UIBuilder::LabelledButton(engine::GameObject* parent, const std::string& name,
                                              const std::string& label, glm::vec2 anchor, glm::vec2 position,
                                              glm::vec2 size, glm::vec4 color) {
    engine::GameObject* button = Element(parent, name, anchor, position, size);
    AddImage(button, color, "UI/Button");
    AddButton(button);
    engine::GameObject* text = Stretched(button, "Label");
    engine::Text* caption = AddText(text, label, size.y * 0.45f);
    caption->Bold = true;
    // White reads on the dark buttons; on a bright one (orange, green) it needs a rim.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    // The luminance weights hold for linear light, so the sRGB curve is undone first. Alpha is
    // ignored: a translucent button is judged as if it were opaque.
    const float luminance = 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
    // Contrast ratio of white (luminance 1) to the button. Grey 0.5 has a luminance of about 0.21
    // and gives 4.0, so it gets the rim; grey 0.4 gives 5.7 and does not.
    if ((1.f + 0.05f) / (luminance + 0.05f) < READABLE_CONTRAST) Outline(caption);
    return button;
}

void UIBuilder::GrowTouchTargets(engine::GameObject& root) {
    // Looks only at graphics on the control's own object, not its children, and only at those that
    // take pointer hits. An earlier MinHitSize is overwritten, even a larger one.
    auto grow = [](engine::GameObject& control) {
        for (auto* graphic : control.GetComponents<engine::Graphic>())
            if (graphic->RaycastTarget) graphic->MinHitSize = glm::vec2(MIN_TOUCH_SIZE);
    };
    for (engine::Button* button : root.GetComponentsInChildren<engine::Button>(true))
        grow(button->GetGameObject());
    // The handler interface is not itself a component, so a cast is needed to reach its object; a
    // handler that is no component is skipped. An object found by both loops just gets the same
    // value twice.
    for (engine::IPointerDownHandler* pressable :
         root.GetComponentsInChildren<engine::IPointerDownHandler>(true))
        if (auto* component = dynamic_cast<engine::Component*>(pressable)) grow(component->GetGameObject());
}

}  // namespace velmora
