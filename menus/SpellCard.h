#pragma once
// One spell's card in the upgrade menu: the price of its next level, its level
// badge or lock, its card fragments and combine controls, and the presentation
// of its reveal and level-up. It only reads the profile; the menu buys.
#include <functional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/SkillEnum.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Button;
class ParticleSystem;
class TweenManager;
}  // namespace engine

namespace velmora {

class PlayerService;
class SkillRepository;

class SpellCard : public engine::Component {
public:
    // A fragment count that has reached the combine threshold.
    static constexpr glm::vec4 COMBINE_READY_COLOR{0.08f, 0.76f, 0.29f, 1.f};
    static constexpr float UPGRADE_SCALE = 1.25f;

    engine::Handle<engine::Text> CostText;
    engine::Handle<engine::Image> UpgradeButton;
    engine::Handle<engine::Text> UpgradeButtonText;
    engine::Handle<engine::Image> LevelHolder;
    engine::Handle<engine::Text> LevelText;
    engine::Handle<engine::Image> Card;  // its first child is the card picture
    engine::Handle<engine::Image> CardFrame;
    engine::Handle<engine::ParticleSystem> UpgradeShine, LevelChangeShine, FragmentChangeShine;
    engine::Handle<engine::GameObject> CardCount;
    engine::Handle<engine::GameObject> CombineHolder;
    engine::Handle<engine::Text> CombineCount;
    engine::Handle<engine::Text> CombineBonus;
    engine::Handle<engine::Button> CombineButton;
    engine::Handle<engine::Text> CombineInstructions;
    engine::UIMaterialEnum DeactivatedMaterial = engine::UIMaterialEnum::Disabled;

    SkillEnum Skill = SkillEnum::MagicMissile;
    engine::Sequence ShowSequence;
    engine::Sequence UpgradeSequence;

    void Inject(engine::Container& c) override;

    void FillView(SkillEnum skill);
    // Reveals the card after `delay` seconds (real time).
    void Show(float delay);
    // Back to the hidden look: dissolved, its controls shrunk to nothing.
    void Hide();
    // The level-up; `callback` (may be empty) runs when it ends.
    void PlayUpgradeEffect(std::function<void()> callback);
    // Finishes a running level-up, so its callback still runs.
    void StopUpgradeEffect();

    // The card picture: the first child of Card.
    engine::GameObject* CardPicture() const;

    // "#,0" with a space between thousands: 1234567 -> "1 234 567".
    static std::string FormatNumber(int value);
    // A scale pop from 0 to 1 with a 1.5 overshoot, on real time.
    static engine::Tween PopIn(engine::TweenManager& tweens, engine::GameObject* object, float duration);
    // A uniform local scale tween on real time.
    static engine::Tween ScaleTo(engine::TweenManager& tweens, engine::GameObject* object, glm::vec3 scale,
                                 float duration, engine::Ease ease);

private:
    PlayerService* _playerService = nullptr;
    SkillRepository* _skillRepository = nullptr;
};

}  // namespace velmora
