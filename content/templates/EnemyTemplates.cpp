/*
 * Turns an enemy's settings into an engine template whose builder puts together a body, its
 * physics, its animator and its kind component. Make does the shared work once, building the
 * meshes and picking the effect templates, and the builder it returns captures them, so enemies
 * from one template share geometry while their objects and components are created per enemy. Limb
 * names tie the parts together: BuildBody names the children, and the pose functions find them
 * again by those same strings. The builders hold their own pointer to the materials instead of the
 * EnemyTemplates object, so a template can outlive the object that made it.
 */
#include "content/templates/EnemyTemplates.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Shapes.h"
#include "content/templates/EffectTemplates.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyConqueror.h"
#include "enemies/EnemyExploder.h"
#include "enemies/EnemyRunner.h"
#include "enemies/EnemyShooter.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;
// One full sine period over a clip's 0 to 1 time, so a looping pose ends exactly where it began.
constexpr float TWO_PI = 6.28318530718f;

// Where the limbs hang on a body of scale 1 (local positions of their pivots).
constexpr glm::vec3 TORSO_PIVOT{0.f, 0.8f, 0.f};
// The top of the box torso: pivot 0.8 plus height 0.72 gives 1.52. Change the torso's height and
// this has to follow, or the head floats or sinks.
constexpr glm::vec3 HEAD_PIVOT{0.f, 1.52f, 0.f};
// The sleeve is 0.22 wide, so its inner side lies at 0.42 - 0.11 = 0.31, flush with the half width
// of the 0.62 torso.
constexpr glm::vec3 SHOULDER_L{-0.42f, 1.42f, 0.f};
constexpr glm::vec3 SHOULDER_R{0.42f, 1.42f, 0.f};
// The hip height equals the leg length of 0.8, which puts the soles at y = 0, the root's own
// ground level.
constexpr glm::vec3 HIP_L{-0.16f, 0.8f, 0.f};
constexpr glm::vec3 HIP_R{0.16f, 0.8f, 0.f};
// Measured from the arm's pivot, not the root's: one arm length down, so that a weapon sits at the
// end of the arm and swings with it.
constexpr glm::vec3 HAND{0.f, -0.62f, 0.05f};
constexpr glm::vec3 ARM_SIZE{0.18f, 0.62f, 0.2f};
constexpr glm::vec3 LEG_SIZE{0.24f, 0.8f, 0.26f};
constexpr glm::vec3 TORSO_SIZE{0.62f, 0.72f, 0.36f};
constexpr float HEAD_RADIUS = 0.25f;

// One arm and one leg mesh serve both sides, so these shapes have to look right on the left and on
// the right.
struct BodyMeshes {
    MeshPtr Torso, Head, Arm, Leg, Weapon;
};

// Models the weapon around its grip at the origin, with +z pointing forward, since BuildBody puts
// that origin in the hand. A cylinder or cone grows from its base along y, and a turn of 90
// degrees about x lays it along +z. The switch has no default, so a value without a case gives a
// mesh built from nothing.
MeshPtr WeaponMesh(const EnemyLook& look) {
    MeshBuilder b;
    switch (look.Weapon) {
        case EnemyWeaponEnum::Spear:  // pointing forward from the hand
            // The shaft runs from z = -0.6 to -0.6 + 1.9 = 1.3, exactly where the point's base is
            // placed.
            b.Append(*Shapes::Cylinder(0.04f, 1.9f, 5, palette::WOOD), At({0, 0, -0.6f}, {90, 0, 0}));
            b.Append(*Shapes::Cone(0.09f, 0.3f, 5, look.Accent), At({0, 0, 1.3f}, {90, 0, 0}));
            break;
        case EnemyWeaponEnum::Sword:
            b.Append(*Shapes::Box({0.06f, 0.18f, 0.06f}, palette::BARK), At({0, 0, 0}, {90, 0, 0}));
            b.Append(*Shapes::Box({0.3f, 0.05f, 0.06f}, look.Accent), At({0, 0, 0.1f}));
            // Centred at 0.55 with a length of 0.85, the blade starts at 0.125, inside the guard
            // that spans 0.07 to 0.13, so no gap shows.
            b.Append(*Shapes::Box({0.1f, 0.03f, 0.85f}, look.Accent), At({0, 0, 0.55f}));
            break;
        case EnemyWeaponEnum::Club:
            b.Append(*Shapes::Cylinder(0.07f, 1.1f, 6, look.Accent, 0.2f), At({0, 0, -0.1f}, {90, 0, 0}));
            break;
        case EnemyWeaponEnum::Axe:
            b.Append(*Shapes::Cylinder(0.05f, 1.2f, 5, palette::WOOD), At({0, 0, -0.2f}, {90, 0, 0}));
            // The head covers z = 0.7 to 1.0 and so ends level with the shaft, which runs from
            // -0.2 to 1.0.
            b.Append(*Shapes::Box({0.06f, 0.45f, 0.3f}, look.Accent), At({0, 0.18f, 0.85f}));
            break;
        case EnemyWeaponEnum::Bomb:
            b.Append(*Shapes::Icosphere(0.32f, 1, palette::ROCK_DARK), At({0, -0.1f, 0.25f}));
            // The ball's top is at -0.1 + 0.32 = 0.22, so the fuse starts slightly inside it at
            // 0.2.
            b.Append(*Shapes::Cylinder(0.03f, 0.2f, 4, palette::FIRE), At({0, 0.2f, 0.25f}));
            break;
        case EnemyWeaponEnum::Bow:  // held upright in the hand
            b.Append(*Shapes::Box({0.05f, 0.5f, 0.05f}, look.Accent), At({0, 0.4f, 0.1f}, {25, 0, 0}));
            b.Append(*Shapes::Box({0.05f, 0.5f, 0.05f}, look.Accent), At({0, -0.4f, 0.1f}, {-25, 0, 0}));
            b.Append(*Shapes::Box({0.01f, 1.5f, 0.01f}, palette::BONE), At({0, 0, -0.02f}));
            break;
        case EnemyWeaponEnum::Staff:
            b.Append(*Shapes::Cylinder(0.04f, 1.7f, 5, palette::WOOD), At({0, -0.8f, 0.1f}));
            // The shaft ends at y = 0.9 and the orb's underside reaches down to 0.84, so the two
            // overlap.
            b.Append(*Shapes::Icosphere(0.14f, 1, look.Accent), At({0, 0.98f, 0.1f}));
            break;
        case EnemyWeaponEnum::Banner:
            b.Append(*Shapes::Cylinder(0.04f, 2.4f, 5, palette::WOOD), At({0, -0.6f, 0}));
            // The cloth spans z = -0.7 to 0, which makes it trail behind the pole, and its top at
            // 1.75 stays just under the tip at 1.8.
            b.Append(*Shapes::Box({0.03f, 0.5f, 0.7f}, look.Cloth), At({0, 1.5f, -0.35f}));
            b.Append(*Shapes::Cone(0.07f, 0.2f, 5, look.Accent), At({0, 1.8f, 0}));
            break;
    }
    return b.Build("Weapon");
}

// Colours go into the shapes themselves, which lets differently coloured enemies share the one Lit
// material. Each limb is modelled with its joint at the origin, because the poses rotate a limb
// about its own origin.
BodyMeshes MakeBodyMeshes(const EnemyLook& look) {
    BodyMeshes m;
    MeshBuilder torso;
    // The belly is a ball of radius 0.46 centred 0.38 above the pivot. BuildBody tests the same
    // flag and repeats the 0.38 for the collider, so change both together.
    if (look.Belly)
        torso.Append(*Shapes::Icosphere(0.46f, 1, look.Cloth), At({0, 0.38f, 0.05f}));
    else
        torso.Append(*Shapes::Box(TORSO_SIZE, look.Cloth), At({0, TORSO_SIZE.y * 0.5f, 0}));
    torso.Append(*Shapes::Box({0.66f, 0.1f, 0.4f}, palette::BARK), At({0, 0.06f, 0}));  // belt
    m.Torso = torso.Build("Torso");

    MeshBuilder head;
    // Lifted by its radius so that the lowest point rests on the neck pivot and the head nods
    // about the neck instead of its middle.
    head.Append(*Shapes::Icosphere(HEAD_RADIUS, 1, look.Skin), At({0, HEAD_RADIUS, 0}));
    // At this height and offset the surface of the ball lies near z = 0.228, so boxes spanning
    // 0.22 to 0.24 stick out just enough to be seen.
    head.Append(*Shapes::Box({0.08f, 0.05f, 0.02f}, palette::FIRE), At({-0.09f, 0.3f, 0.23f}));  // eyes
    head.Append(*Shapes::Box({0.08f, 0.05f, 0.02f}, palette::FIRE), At({0.09f, 0.3f, 0.23f}));
    // A positive turn about z tips a cone towards -x. The left ear therefore takes +80 and the
    // right one -80, and the horns follow the same rule.
    head.Append(*Shapes::Cone(0.06f, 0.22f, 4, look.Skin), At({-0.24f, 0.3f, 0}, {0, 0, 80}));  // ears
    head.Append(*Shapes::Cone(0.06f, 0.22f, 4, look.Skin), At({0.24f, 0.3f, 0}, {0, 0, -80}));
    if (look.Horns) {
        head.Append(*Shapes::Cone(0.07f, 0.35f, 5, palette::BONE), At({-0.14f, 0.42f, 0}, {0, 0, 25}));
        head.Append(*Shapes::Cone(0.07f, 0.35f, 5, palette::BONE), At({0.14f, 0.42f, 0}, {0, 0, -25}));
    }
    m.Head = head.Build("Head");

    MeshBuilder arm;
    // Hangs down from the shoulder: the box is centred half its length below the origin.
    arm.Append(*Shapes::Box(ARM_SIZE, look.Skin), At({0, -ARM_SIZE.y * 0.5f, 0}));
    arm.Append(*Shapes::Box({0.22f, 0.2f, 0.24f}, look.Cloth), At({0, -0.08f, 0}));  // sleeve
    m.Arm = arm.Build("Arm");

    MeshBuilder leg;
    leg.Append(*Shapes::Box(LEG_SIZE, palette::Shade(look.Cloth, 0.7f)), At({0, -LEG_SIZE.y * 0.5f, 0}));
    // The boot's centre is at -0.74 and it is 0.12 high, so its sole ends level with the leg at
    // -0.8. The shift along z makes the toes stick out in front.
    leg.Append(*Shapes::Box({0.26f, 0.12f, 0.36f}, palette::BARK),
               At({0, -LEG_SIZE.y + 0.06f, 0.05f}));  // boot
    m.Leg = leg.Build("Leg");

    m.Weapon = WeaponMesh(look);
    return m;
}

// Finds the limb by name on each call and does nothing if there is none, so a limb renamed in
// BuildBody simply stops moving, with no error.
void SetLimb(engine::GameObject& root, const char* limb, glm::vec3 degrees) {
    if (engine::Transform* t = root.GetTransform().Find(limb)) t->SetLocalEulerAngles(degrees);
}

// The clips pose the limbs directly: rigid low-poly limbs need no skinning.
void IdlePose(engine::GameObject& root, float t) {
    // A slow sway: s swings between -1 and 1, and the arms use it with opposite signs so that they
    // move against each other by up to 4 degrees.
    float s = std::sin(TWO_PI * t);
    SetLimb(root, "ArmL", {4.f * s, 0, -4.f});
    SetLimb(root, "ArmR", {-4.f * s, 0, 4.f});
    // Puts the legs straight again, since a run can be left in the middle of a stride.
    SetLimb(root, "LegL", {0, 0, 0});
    SetLimb(root, "LegR", {0, 0, 0});
    SetLimb(root, "Head", {3.f * s, 0, 0});
}

// Swings the legs in opposite phase and each arm against the leg on its side. A negative angle
// about x brings a hanging limb forward. At t = 0.25, s is 1: LegL is at 35, LegR at -35, ArmL at
// -25 and ArmR at -8.
void RunPose(engine::GameObject& root, float t) {
    float s = std::sin(TWO_PI * t);
    SetLimb(root, "LegL", {35.f * s, 0, 0});
    SetLimb(root, "LegR", {-35.f * s, 0, 0});
    SetLimb(root, "ArmL", {-25.f * s, 0, -5.f});
    // The right arm swings around -20, between -32 and -8, so it stays in front of the body for
    // the whole stride.
    SetLimb(root, "ArmR", {-20.f + 12.f * s, 0, 5.f});
    // A steady forward lean. The head is the torso's sibling, not its child, so it does not
    // inherit this and gets its own angle below.
    SetLimb(root, "Torso", {6.f, 0, 0});
    SetLimb(root, "Head", {-4.f, 0, 0});
}

// Wind up over the first half, strike at 0.6, recover by the end.
void AttackPose(engine::GameObject& root, float t) {
    // Three straight pieces that meet at their seams: down to -150 at t = 0.5, up to -10 at 0.65,
    // then to 0 at 1. For example, t = 0.25 gives -75, and t = 0.6 gives -150 + 140 * 0.667, about
    // -57. When moving a boundary, change the divisor of its piece too, or the arm will jump.
    float angle = t < 0.5f    ? -150.f * (t / 0.5f)
                  : t < 0.65f ? -150.f + 140.f * ((t - 0.5f) / 0.15f)
                              : -10.f * (1.f - t) / 0.35f;
    SetLimb(root, "ArmR", {angle, 0, 5.f});
    SetLimb(root, "ArmL", {angle * 0.3f, 0, -8.f});
    // Leans back to nearly -8 degrees during the wind-up, then goes to 5 degrees forward at t =
    // 0.5 and fades to 0 by the end.
    SetLimb(root, "Torso", {t < 0.5f ? -8.f * t / 0.5f : 10.f * (1.f - t), 0, 0});
    SetLimb(root, "LegL", {-10.f, 0, 0});
    SetLimb(root, "LegR", {10.f, 0, 0});
}

// Attack can interrupt either of the other states, does not loop, and leaves through its exit
// transition when the clip is done. If "Run" is still set by then, the enemy passes through Idle
// straight back into Run. The clip and parameter names are plain strings that must match whatever
// sets them.
void AddAnimator(engine::GameObject& root, const EnemySettings& s) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddClip({"Idle", 1.6f, true, IdlePose});
    animator->AddClip({"Run", s.RunCycle, true, RunPose});
    animator->AddClip({"Attack", s.AttackClip, false, AttackPose});
    animator->AddTransition("Idle", "Run", {engine::AnimatorCondition::If("Run")});
    animator->AddTransition("Run", "Idle", {engine::AnimatorCondition::IfNot("Run")});
    animator->AddTransition(engine::Animator::ANY_STATE, "Attack", {engine::AnimatorCondition::If("Attack")});
    animator->AddExitTransition("Attack", "Idle");
}

// Takes the mesh pointer by value, so passing the same mesh for two limbs shares it and does not
// copy the geometry.
engine::MeshRenderer* AddRenderer(engine::GameObject& object, MeshPtr mesh,
                                  const ContentMaterials& materials) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(materials.Lit);
    return renderer;
}

// Kinematic, so that the animator's poses hold and the simulation does not pull the limbs away.
// Mass and drag take effect once the body is released from that state.
engine::Rigidbody* AddLimbBody(engine::GameObject& limb, float mass) {
    auto* body = limb.AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetIsKinematic(true);
    body->SetDrag(0.1f);
    body->SetAngularDrag(0.5f);
    return body;
}

// Creates a limb directly under the root, with a collider that covers its mesh. A null torso
// leaves out the joint; BuildBody passes the torso's body for arms and legs alike.
engine::GameObject* AddLimb(engine::GameObject& root, const char* name, glm::vec3 pivot, MeshPtr mesh,
                            glm::vec3 boxSize, glm::vec3 boxCenter, float mass,
                            const ContentMaterials& materials, engine::Rigidbody* torso) {
    engine::GameObject* limb = root.GetWorld().CreateGameObject(name, &root.GetTransform());
    // Make sets the layer on the root before any limb exists, so each part has to set its own.
    limb->SetLayer(engine::Layers::Creature);
    limb->GetTransform().SetLocalPosition(pivot);
    AddRenderer(*limb, std::move(mesh), materials);
    auto* box = limb->AddComponent<engine::BoxCollider>();
    box->SetSize(boxSize);
    box->SetCenter(boxCenter);
    AddLimbBody(*limb, mass);
    if (torso) {
        auto* joint = limb->AddComponent<engine::CharacterJoint>();
        joint->SetConnectedBody(torso);
        // The twist axis runs down the length of the limb and the swing axis is x, the same axis
        // the poses mainly turn it about.
        joint->Axis = {0.f, -1.f, 0.f};
        joint->SwingAxis = {1.f, 0.f, 0.f};
    }
    return limb;
}

// The torso comes first because the other limbs' joints need its rigid body. Torso, head, arms and
// legs are siblings under the root, so turning the torso moves none of the others; it is the
// joints that hold them together once the bodies are simulated.
void BuildBody(engine::GameObject& root, const BodyMeshes& meshes, const EnemyLook& look,
               const ContentMaterials& materials) {
    engine::World& world = root.GetWorld();
    engine::GameObject* torso = world.CreateGameObject("Torso", &root.GetTransform());
    torso->SetLayer(engine::Layers::Creature);
    torso->GetTransform().SetLocalPosition(TORSO_PIVOT);
    AddRenderer(*torso, meshes.Torso, materials);
    auto* torsoBox = torso->AddComponent<engine::BoxCollider>();
    // The belly's box is nearly as wide as its ball, 0.9 against a diameter of 0.92.
    torsoBox->SetSize(look.Belly ? glm::vec3(0.9f, 0.8f, 0.8f) : TORSO_SIZE);
    torsoBox->SetCenter({0.f, look.Belly ? 0.38f : TORSO_SIZE.y * 0.5f, 0.f});
    engine::Rigidbody* torsoBody = AddLimbBody(*torso, 3.f);

    engine::GameObject* head = world.CreateGameObject("Head", &root.GetTransform());
    head->SetLayer(engine::Layers::Creature);
    head->GetTransform().SetLocalPosition(HEAD_PIVOT);
    AddRenderer(*head, meshes.Head, materials);
    auto* headSphere = head->AddComponent<engine::SphereCollider>();
    headSphere->SetRadius(HEAD_RADIUS);
    headSphere->SetCenter({0.f, HEAD_RADIUS, 0.f});
    AddLimbBody(*head, 1.f);
    auto* neck = head->AddComponent<engine::CharacterJoint>();
    neck->SetConnectedBody(torsoBody);

    // The same half-length offsets as in the meshes, so that colliders and visible limbs coincide.
    glm::vec3 armCenter{0.f, -ARM_SIZE.y * 0.5f, 0.f};
    glm::vec3 legCenter{0.f, -LEG_SIZE.y * 0.5f, 0.f};
    engine::GameObject* armL =
        AddLimb(root, "ArmL", SHOULDER_L, meshes.Arm, ARM_SIZE, armCenter, 0.8f, materials, torsoBody);
    engine::GameObject* armR =
        AddLimb(root, "ArmR", SHOULDER_R, meshes.Arm, ARM_SIZE, armCenter, 0.8f, materials, torsoBody);
    AddLimb(root, "LegL", HIP_L, meshes.Leg, LEG_SIZE, legCenter, 1.2f, materials, torsoBody);
    AddLimb(root, "LegR", HIP_R, meshes.Leg, LEG_SIZE, legCenter, 1.2f, materials, torsoBody);

    // The bow is held in the left hand, everything else in the right.
    engine::GameObject* hand = look.Weapon == EnemyWeaponEnum::Bow ? armL : armR;
    // The weapon has neither a collider nor a body of its own: as a child of the arm it goes
    // wherever the arm goes, limp or posed.
    engine::GameObject* weapon = world.CreateGameObject("Weapon", &hand->GetTransform());
    weapon->SetLayer(engine::Layers::Creature);
    weapon->GetTransform().SetLocalPosition(HAND);
    AddRenderer(*weapon, meshes.Weapon, materials);
}

// Holds the effect templates a kind may need; Make fills in just those its kind uses and leaves
// the rest default-constructed.
struct KindEffects {
    engine::Template Projectile, Impact, BeamSource;
};

// Adds the component that gives the enemy its behaviour and returns it as the common base, through
// which Make sets the shared values. Fields that belong to one kind have to be set here, while the
// concrete type is still known.
Enemy* AddKind(engine::GameObject& root, const EnemySettings& s, const KindEffects& effects) {
    switch (s.Kind) {
        case EnemyKindEnum::Runner:
            return root.AddComponent<EnemyRunner>();
        case EnemyKindEnum::Boss:
            return root.AddComponent<EnemyBoss>();
        case EnemyKindEnum::Conqueror:
            return root.AddComponent<EnemyConqueror>();
        case EnemyKindEnum::Exploder: {
            auto* exploder = root.AddComponent<EnemyExploder>();
            exploder->impactTemplate = effects.Impact;
            return exploder;
        }
        case EnemyKindEnum::Shooter: {
            auto* shooter = root.AddComponent<EnemyShooter>();
            // Make picks the projectile template by this same flag, so the shooter's mode and its
            // template always agree.
            shooter->isBeam = s.IsBeam;
            shooter->projectileYOffset = s.ProjectileYOffset;
            shooter->projectileTemplate = effects.Projectile;
            shooter->impactTemplate = effects.Impact;
            shooter->beamSourceTemplate = effects.BeamSource;
            return shooter;
        }
    }
    // Reached when the kind matches no case. Make uses the returned pointer without a check, so
    // something must be added here.
    return root.AddComponent<EnemyRunner>();
}

}  // namespace

EnemyTemplates::EnemyTemplates(std::shared_ptr<const ContentMaterials> materials)
    : materials(std::move(materials)) {}

// Builds the meshes right away and returns a template that holds them with a copy of the settings.
// Each call builds a fresh set of meshes, so keep the template instead of calling this per enemy.
engine::Template EnemyTemplates::Make(const EnemySettings& settings) const {
    auto meshes = std::make_shared<BodyMeshes>(MakeBodyMeshes(settings.Look));
    KindEffects effects;
    if (settings.Kind == EnemyKindEnum::Shooter) {
        effects.Projectile = settings.IsBeam ? BeamLine() : Arrow();
        effects.Impact = ShieldImpact();
        effects.BeamSource = BeamSource();
    } else if (settings.Kind == EnemyKindEnum::Exploder) {
        effects.Impact = BombBlast();
    }
    // A local copy for the builder to capture; using the member there would capture this object
    // and tie the template to its lifetime.
    auto shared = materials;
    return engine::Template(settings.Name, [settings, meshes, effects, shared](engine::GameObject& root) {
        const ContentMaterials& materials = *shared;
        root.SetTag("Enemy");
        root.SetLayerRecursively(engine::Layers::Creature);
        // Scaling the root scales limbs, pivots and colliders together, which is why the sizes in
        // this code are written for scale 1.
        root.GetTransform().SetLocalScale(glm::vec3(settings.Look.Scale));

        Enemy* enemy = AddKind(root, settings, effects);
        enemy->PerStageHpMultiplier = settings.PerStageHpMultiplier;
        enemy->PerStageSecondHpMultiplier = settings.PerStageSecondHpMultiplier;
        // Maximum and current health start equal, so the enemy begins at full health.
        enemy->MaxHealth = enemy->CurrentHealth = settings.PerStageHpMultiplier;
        enemy->MoveDuration = settings.MoveDuration;
        enemy->AttackDmg = settings.AttackDmg;
        enemy->AttackInterval = settings.AttackInterval;
        enemy->AttackIncrease = settings.AttackIncrease;
        enemy->AttackAnimationDelay = settings.AttackAnimationDelay;
        // This is a plain number and not a child's position, so the root's scale does not reach it
        // and it is multiplied by hand: an offset of 2 at scale 1.5 becomes 3.
        enemy->healthBarYOffset = settings.HealthBarYOffset * settings.Look.Scale;

        // The creature's own collider comes first among the root's colliders.
        auto* capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(settings.Look.Belly ? 0.55f : 0.4f);
        // The centre at 0.95 is half the height, so the capsule stands on the root's origin, level
        // with the soles.
        capsule->SetHeight(1.9f);
        capsule->SetCenter({0.f, 0.95f, 0.f});
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // The limbs do not exist yet. That works because the poses look them up when a clip is
        // played, not when it is added.
        AddAnimator(root, settings);
        BuildBody(root, *meshes, settings.Look, materials);
    });
}

// Each inner pair of braces is one race with its list of templates. A race is known by its
// position here, so reordering the rows changes which enemy an index means.
std::vector<Race> EnemyTemplates::RunnerRaces() const {
    return {{{Make(enemy_settings::SPEARMAN)}},
            {{Make(enemy_settings::SWORDSMAN)}},
            {{Make(enemy_settings::GRUNT)}}};
}

std::vector<Race> EnemyTemplates::ShooterRaces() const {
    return {{{Make(enemy_settings::ARCHER)}}, {{Make(enemy_settings::MAGE)}}};
}

// The second race holds two templates, so both warlords belong to index 1.
std::vector<Race> EnemyTemplates::BossRaces() const {
    return {{{Make(enemy_settings::OGRE)}},
            {{Make(enemy_settings::WARLORD), Make(enemy_settings::FROST_WARLORD)}}};
}

std::vector<Race> EnemyTemplates::ConquerorRaces() const {
    return {{{Make(enemy_settings::CONQUEROR)}}};
}

engine::Template EnemyTemplates::HealthBar() {
    return engine::Template("HealthBar", [](engine::GameObject& root) {
        root.SetLayer(engine::Layers::UI);
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->Place({0.f, 0.f}, {0.f, 0.f}, {90.f, 12.f}, {0.5f, 0.f});
        auto* backing = root.AddComponent<engine::Image>();
        backing->Color = {0.1f, 0.05f, 0.05f, 0.8f};
        backing->RaycastTarget = false;
        // Has to stay the first child, since that is how the fill is told from the backing.
        engine::GameObject* fill = root.GetWorld().CreateGameObject("Fill", &root.GetTransform());
        fill->SetLayer(engine::Layers::UI);
        fill->AddComponent<engine::RectTransform>()->Stretch();
        auto* image = fill->AddComponent<engine::Image>();
        image->Color = {0.9f, 0.15f, 0.1f, 1.f};
        // A filled image is shortened by its fill amount, so the rectangle can stay stretched over
        // the backing.
        image->Type = engine::ImageTypeEnum::Filled;
        image->FillMethod = engine::FillMethodEnum::Horizontal;
        image->RaycastTarget = false;
    });
}

engine::Template EnemyTemplates::Arrow() const {
    // Called on the spot: the mesh is made once per template and shared by the arrows built from
    // it.
    auto mesh = [] {
        MeshBuilder b;
        // The shaft covers z = -0.4 to 0.4 and the head continues from 0.4, so the arrow points
        // along +z.
        b.Append(*Shapes::Cylinder(0.03f, 0.8f, 4, palette::WOOD), At({0, 0, -0.4f}, {90, 0, 0}));
        b.Append(*Shapes::Cone(0.07f, 0.18f, 4, palette::IRON), At({0, 0, 0.4f}, {90, 0, 0}));
        return b.Build("Arrow");
    }();
    auto materials = this->materials;
    return engine::Template("Arrow", [mesh, materials](engine::GameObject& root) {
        root.SetLayer(engine::Layers::Projectile);
        AddRenderer(root, mesh, *materials);
        EffectSettings sparks = EffectTemplates::Trail(palette::FIRE);
        EffectTemplates::AddParticles(root, sparks, materials->Particle);
    });
}

// Sets the number of points, the widths and the colours but not where the points are; whoever
// creates the beam has to place both. It tapers from 0.35 at the first point to 0.15 at the
// second.
engine::Template EnemyTemplates::BeamLine() const {
    auto materials = this->materials;
    return engine::Template("Beam", [materials](engine::GameObject& root) {
        auto* line = root.AddComponent<engine::LineRenderer>();
        line->SetPositionCount(2);
        line->StartWidth = 0.35f;
        line->EndWidth = 0.15f;
        line->StartColor = palette::ARCANE;
        line->EndColor = palette::Shade(palette::ARCANE, 1.3f);
        line->Material = materials->Glow;
    });
}

engine::Template EnemyTemplates::BeamSource() const {
    auto mesh = Shapes::Icosphere(0.25f, 1, palette::ARCANE);
    auto materials = this->materials;
    return engine::Template("BeamSource", [mesh, materials](engine::GameObject& root) {
        // Set up by hand because AddRenderer would give it the Lit material instead of Glow.
        auto* renderer = root.AddComponent<engine::MeshRenderer>();
        renderer->Mesh = mesh;
        renderer->SetSharedMaterial(materials->Glow);
        EffectTemplates::AddParticles(root, EffectTemplates::Trail(palette::ARCANE), materials->Particle);
    });
}

// Particles yields a whole template, whereas AddParticles, used above, adds an effect to an object
// that already exists.
engine::Template EnemyTemplates::ShieldImpact() const {
    return EffectTemplates::Particles(EffectTemplates::ImpactSparks(palette::SHIELD), materials->Particle);
}

engine::Template EnemyTemplates::BombBlast() const {
    return EffectTemplates::Particles(EffectTemplates::BlastFire(), materials->Particle);
}

engine::Template EnemyTemplates::TowerShot() const {
    auto mesh = Shapes::Icosphere(0.45f, 1, palette::ARCANE);
    auto materials = this->materials;
    return engine::Template("TowerShot", [mesh, materials](engine::GameObject& root) {
        auto* renderer = root.AddComponent<engine::MeshRenderer>();
        renderer->Mesh = mesh;
        renderer->SetSharedMaterial(materials->Glow);
        // The trail has an object of its own, so it can be handled apart from the ball; it must
        // remain the first child.
        engine::GameObject* trail = root.GetWorld().CreateGameObject("Trail", &root.GetTransform());
        auto* t = trail->AddComponent<engine::TrailRenderer>();
        t->Time = 0.6f;
        t->StartWidth = 0.6f;
        t->StartColor = palette::ARCANE;
        t->Material = materials->Glow;
    });
}

engine::Template EnemyTemplates::TowerImpact() const {
    return EffectTemplates::Particles(EffectTemplates::ImpactSparks(palette::ARCANE), materials->Particle);
}

}  // namespace velmora
