/*
 * Keeps the stage's gold tally and redraws the HUD text from it. Both event handlers end in
 * UpdateGold, but a gain changes the tally first while a spend just replays the punch.
 */
#include "loot/StageGoldCounter.h"

#include <algorithm>
#include <climits>

#include "core/GameEventBus.h"
#include "core/HudPunch.h"
#include "core/events/GoldGainedEvent.h"
#include "core/events/GoldSpentEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace velmora {

namespace {

int SaturatingAdd(int a, int b) {
    // Adding in 64 bits cannot overflow; the clamp then pins the result, so INT_MAX plus 5 stays
    // INT_MAX instead of wrapping.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

void StageGoldCounter::Listen(GameEventBus& bus) {
    bus.On(this, &StageGoldCounter::OnGoldGained, host);
    bus.On(this, &StageGoldCounter::OnGoldSpent, host);
}

void StageGoldCounter::StopListening(GameEventBus& bus) {
    bus.Off(this, &StageGoldCounter::OnGoldGained);
    bus.Off(this, &StageGoldCounter::OnGoldSpent);
}

void StageGoldCounter::OnGoldGained(GoldGainedEvent& e) {
    GoldGainedInStage = SaturatingAdd(GoldGainedInStage, e.Amount);
    UpdateGold(true);
}

void StageGoldCounter::OnGoldSpent(GoldSpentEvent&) {
    UpdateGold(true);  // the stage tally stays; the counter still punches
}

void StageGoldCounter::UpdateGold(bool animate) {
    if (engine::Text* text = GoldText.Get()) text->Value = FormatGold(GoldGainedInStage);
    // Completed even when no new punch follows, so the holder is not left mid-punch and the next
    // one starts from its resting state.
    if (GoldHolderTween.IsActive()) GoldHolderTween.Complete();
    if (!animate) return;
    if (engine::GameObject* holder = GoldHolder.Get())
        GoldHolderTween = HudPunch::Play(host.GetTweens(), *holder);
}

std::string StageGoldCounter::FormatGold(int gold) {
    std::string digits = std::to_string(gold);
    std::string grouped;
    // Skips the minus sign: without this "-123" would become "- 123". For "12345" the space falls
    // at i = 2, where three digits remain, giving "12 345".
    size_t first = digits[0] == '-' ? 1 : 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space before every group of three counted from the right.
        if (i > first && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace velmora
