#pragma once
// A spell was bought for the first time (its level became 1).
#include "core/IGameEvent.h"
#include "core/SkillEnum.h"

namespace velmora {

struct SkillUnlockedEvent : IGameEvent {
    explicit SkillUnlockedEvent(SkillEnum skill) : Skill(skill) {}
    SkillEnum Skill;
};

}  // namespace velmora
