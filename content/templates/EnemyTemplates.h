#pragma once
// The enemy templates: one per race the spawner names, each a low-poly body of
// rigid limbs (torso, head, arms, legs, weapon) that the animator poses while it
// lives and that falls as a ragdoll when it dies. The values are in
// EnemySettings.h; the effect templates of the shooters, the bomb carrier and
// the tower's battery are here too.
//
// A template's hierarchy:
//   <Name>  kind component, capsule collider (the creature's own), kinematic
//           rigid body, animator ("Idle", "Run", "Attack"; flag "Run", trigger
//           "Attack"); tag "Enemy", layer "Creature"
//     Torso, Head, ArmL, ArmR, LegL, LegR   mesh renderer, collider, kinematic
//           rigid body; every limb but the torso jointed to the torso
//       Weapon (under the hand that holds it)
#include <memory>
#include <vector>

#include "content/templates/EnemySettings.h"
#include "enemies/Race.h"
#include "engine/scene/Template.h"

namespace velmora {

class ContentMaterials;

class EnemyTemplates {
public:
    explicit EnemyTemplates(std::shared_ptr<const ContentMaterials> materials);

    // The template of one enemy with these settings.
    engine::Template Make(const EnemySettings& settings) const;

    // The spawner's races, in its order.
    std::vector<Race> RunnerRaces() const;     // 0 spearman, 1 swordsman, 2 grunt (bomb carrier)
    std::vector<Race> ShooterRaces() const;    // 0 archer, 1 mage (beam)
    std::vector<Race> BossRaces() const;       // 0 ogre; 1 warlord, frost warlord
    std::vector<Race> ConquerorRaces() const;  // 0 conqueror

    // An enemy's health bar: a dark backing whose first child is the red fill.
    static engine::Template HealthBar();

    // Effects.
    engine::Template Arrow() const;         // the archer's shot, sparks streaming behind
    engine::Template BeamLine() const;      // the mage's beam: a line of two points
    engine::Template BeamSource() const;    // the glow that runs back along the beam
    engine::Template ShieldImpact() const;  // a shot striking the shield
    engine::Template BombBlast() const;     // the bomb carrier's blast
    engine::Template TowerShot() const;     // the captured tower's shot; its first child is its trail
    engine::Template TowerImpact() const;

private:
    std::shared_ptr<const ContentMaterials> materials;
};

}  // namespace velmora
