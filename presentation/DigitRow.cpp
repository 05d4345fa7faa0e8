/*
 * Turns a number into a row of digit objects. Build marks the holder's old children for
 * destruction, instantiates one template per decimal digit and passes the new objects to LayOut,
 * which adds up their widths and sets each one's x. LayOut works from the list it is given, not
 * from the holder's children, because the old digits are still there until the frame ends.
 */
#include "presentation/DigitRow.h"

#include <string>

#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

std::vector<int> DigitRow::DigitsOf(int number) {
    std::vector<int> digits;
    for (char c : std::to_string(number))
        if (c >= '0' && c <= '9') digits.push_back(c - '0');
    return digits;
}

std::vector<engine::GameObject*> DigitRow::Build(engine::Container& container, engine::GameObject& holder,
                                                 const Templates& templates, int number) {
    engine::Transform& parent = holder.GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i)
        holder.GetWorld().Destroy(&parent.GetChild(i)->GetGameObject());

    std::vector<engine::GameObject*> digits;
    for (int digit : DigitsOf(number)) {
        const engine::Template& source = templates[static_cast<size_t>(digit)];
        // An empty template leaves no gap: the digits after it close up.
        if (!source) continue;
        if (engine::GameObject* copy = container.Instantiate(source, &parent)) digits.push_back(copy);
    }

    LayOut(digits, holder);
    return digits;
}

void DigitRow::LayOut(const std::vector<engine::GameObject*>& digits, const engine::GameObject& holder) {
    float total = 0.f;
    for (engine::GameObject* d : digits)
        if (auto* rect = d->GetComponent<engine::RectTransform>()) total += rect->SizeDelta.x;
    // The digits hang from the holder's centre (their anchor); its pivot moves the row within it.
    float width = 0.f, pivot = 0.5f;
    if (auto* own = holder.GetComponent<engine::RectTransform>()) {
        width = own->LocalRect().Size().x;
        pivot = own->Pivot.x;
    }
    // With width 100 and digits totalling 60, pivot 0 starts the row at -50, 0.5 at -30 and 1 at
    // -10, which ends it at 50.
    float x = -width * 0.5f + pivot * (width - total);
    for (engine::GameObject* d : digits) {
        auto* rect = d->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        float w = rect->SizeDelta.x;
        glm::vec3 p = d->GetTransform().LocalPosition();
        d->GetTransform().SetLocalPosition({x + w * 0.5f, p.y, p.z});
        x += w;
    }
}

}  // namespace velmora
