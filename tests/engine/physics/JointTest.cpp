/*
 * Exercises character, hinge and fixed joints by letting jointed bodies move and checking that the
 * joined points stay together. The ragdoll scene first drives kinematic limbs through their parent
 * transform, then hands them over to the simulation with an explosion. The hinge scene swings a
 * bob about the world origin with and without limits. The last scene holds a ball in the air and
 * then releases it by disabling the joint.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using namespace physics_test;

namespace {

// Creates one capsule limb under parent and returns it, also handing back its collider through the
// out parameter so that the caller can enable it later. The body starts kinematic, so the limb
// follows its parent's transform until it is released.
GameObject* Limb(World& world, const char* name, Transform* parent, glm::vec3 local, Collider** collider) {
    GameObject* limb = world.CreateGameObject(name, parent);
    limb->GetTransform().SetLocalPosition(local);
    auto* capsule = limb->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.15f);
    capsule->SetHeight(0.6f);
    capsule->SetEnabled(false);  // off while alive
    limb->AddComponent<Rigidbody>()->SetIsKinematic(true);
    *collider = capsule;
    return limb;
}

}  // namespace

TEST(Joints, RagdollFollowsItsCreatureThenFallsTogetherWhenThrown) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* enemy = world.CreateGameObject("Enemy");
    Collider *hipsCollider, *legCollider;
    GameObject* hips = Limb(world, "Hips", &enemy->GetTransform(), {0, 1.2f, 0}, &hipsCollider);
    GameObject* leg = Limb(world, "Leg", &hips->GetTransform(), {0, -0.5f, 0}, &legCollider);
    auto* knee = leg->AddComponent<CharacterJoint>();
    // The leg's centre is at world y = 1.2 - 0.5 = 0.7, so this anchor lies at y = 1, which is
    // -0.2 in the space of the hips.
    knee->Anchor = {0, 0.3f, 0};
    knee->Axis = {0, -1, 0};
    knee->SetConnectedBody(hips->GetComponent<Rigidbody>());
    // Taken while the limbs are still in their starting pose. At the end this point is compared
    // with the leg's own anchor to see whether the joint came apart.
    glm::vec3 anchorOnHips =
        hips->GetTransform().InverseTransformPoint(leg->GetTransform().TransformPoint(knee->Anchor));

    for (int i = 0; i < 30; ++i) {  // walks 3 units while alive
        enemy->GetTransform().Translate({0.1f, 0, 0});
        world.Tick(FRAME);
    }
    EXPECT_TRUE(knee->IsConnected());
    glm::vec3 hipsBefore = hips->GetTransform().Position();
    ASSERT_NEAR(hipsBefore.x, 3.f, 1e-4f);

    // The blast sits behind and slightly below the hips, so it pushes them toward +x and up.
    glm::vec3 blast = hipsBefore + glm::vec3(-0.5f, -0.2f, 0);
    for (GameObject* limb : {hips, leg}) {
        auto* body = limb->GetComponent<Rigidbody>();
        // This has to come before the impulse, since a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        body->AddExplosionForce(5.f, blast, 5.f, 0.25f, ForceMode::Impulse);
    }
    // The limbs need their colliders from here on, or they would fall through the ground.
    hipsCollider->SetEnabled(true);
    legCollider->SetEnabled(true);
    world.Tick(FRAME);
    // The simulation starts from where the creature walked to, not where it stood.
    EXPECT_LT(glm::length(hips->GetTransform().Position() - hipsBefore), 0.3f);

    RunSeconds(world, 3.f);
    for (GameObject* limb : {hips, leg}) {
        glm::vec3 p = limb->GetTransform().Position();
        // A capsule of radius 0.15 lying on the ground has its centre at about y = 0.15, inside
        // this range.
        EXPECT_GT(p.y, 0.1f) << limb->Name();  // on the ground, not through it
        EXPECT_LT(p.y, 0.5f) << limb->Name();
    }
    EXPECT_GT(hips->GetTransform().Position().x, hipsBefore.x + 0.5f);  // thrown away from the blast
    glm::vec3 kneeOnLeg = leg->GetTransform().TransformPoint(knee->Anchor);
    EXPECT_LT(glm::length(kneeOnLeg - hips->GetTransform().TransformPoint(anchorOnHips)), 0.05f);
}

namespace {

struct HingeCase {
    const char* name;
    bool limited;
};

class Pendulum : public ::testing::TestWithParam<HingeCase> {};

}  // namespace

TEST_P(Pendulum, SwingsAboutItsAxisWithinItsLimits) {
    World world;
    GameObject* bob = world.CreateGameObject("Bob");
    bob->GetTransform().SetPosition({1, 0, 0});
    bob->AddComponent<SphereCollider>()->SetRadius(0.1f);
    bob->AddComponent<Rigidbody>();
    // No connected body is set, so the hinge is tied to the world. Anchor is in the bob's space:
    // (1, 0, 0) plus (-1, 0, 0) gives the origin.
    auto* hinge = bob->AddComponent<HingeJoint>();  // to the world, at the origin
    hinge->Anchor = {-1, 0, 0};
    hinge->Axis = {0, 0, 1};
    hinge->UseLimits = GetParam().limited;
    // The angles are in degrees and are set in both cases, so the free case also shows that they
    // have no effect while UseLimits is false.
    hinge->MinAngle = -10.f;
    hinge->MaxAngle = 10.f;

    float lowest = 0.f;
    for (int i = 0; i < 60; ++i) {
        world.Tick(FRAME);
        glm::vec3 p = bob->GetTransform().Position();
        // The bob must stay on a circle of radius 1 in the plane z = 0 at each tick, not just at
        // the end.
        EXPECT_NEAR(glm::length(p), 1.f, 0.03f);
        EXPECT_NEAR(p.z, 0.f, 1e-3f);
        // A free swing from the horizontal reaches the bottom, y = -1, after about 0.6 s, so one
        // second of ticks includes it.
        lowest = std::min(lowest, p.y);
    }
    if (GetParam().limited)
        EXPECT_GT(lowest, -0.25f);  // sin 10° = 0.17, and a little give
    else
        EXPECT_LT(lowest, -0.9f);
}

INSTANTIATE_TEST_SUITE_P(Limits, Pendulum,
                         ::testing::Values(HingeCase{"Free", false}, HingeCase{"Limited", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Joints, FixedJointHoldsWhileEnabledAndLetsGoWhenDisabled) {
    World world;
    GameObject* held = Ball(world, "Held", {0, 5, 0});
    // With no connected body the joint pins the ball to the world where it is, so it stays at y =
    // 5 under gravity.
    auto* joint = held->AddComponent<FixedJoint>();
    RunSeconds(world, 1.f);
    EXPECT_TRUE(joint->IsConnected());
    EXPECT_NEAR(held->GetTransform().Position().y, 5.f, 0.02f);

    // Half a second of free fall is about 1.2 m, which takes the ball from 5 to roughly 3.8.
    joint->SetEnabled(false);
    RunSeconds(world, 0.5f);
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(held->GetTransform().Position().y, 4.f);
}
