/*
 * Raises the mana piece and hangs a burst of short-lived copies on the same sequence. Because the
 * copies' moves and removals are part of that sequence, its completion callback, which starts the
 * bob, waits for them too.
 */
#include "loot/ChestMana3D.h"

#include "engine/scene/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/util/Random.h"
#include "loot/LootTweens.h"

namespace velmora {

void ChestMana3D::Launch() {
    if (ShowSequence.IsActive()) ShowSequence.Kill();
    if (idleSequence.IsActive()) idleSequence.Kill();
    engine::TweenManager& tweens = GetTweens();
    RiseMotion motion;
    motion.Turn = TURN_DEGREES;
    ShowSequence = LootTweens::RiseAndSpin(tweens, GetGameObject(), motion);

    engine::Transform& transform = GetTransform();
    glm::quat rotation = transform.LocalRotation();
    // Directions follow the piece's own rotation, so the burst turns with the chest.
    glm::vec3 up = rotation * glm::vec3(0.f, 1.f, 0.f);
    glm::vec3 left = rotation * glm::vec3(-1.f, 0.f, 0.f);
    glm::vec3 forward = rotation * glm::vec3(0.f, 0.f, 1.f);
    engine::Random& random = GetRandom();
    // Without a container or template the loop is skipped and the piece rises alone.
    for (int i = 0; _container && PieceTemplate && i < COPIES; ++i) {
        engine::GameObject* copy = _container->Instantiate(PieceTemplate, transform.Parent());
        if (!copy) break;
        copy->GetTransform().SetLocalPosition(transform.LocalPosition());
        copy->GetTransform().SetLocalRotation(rotation);
        float r = random.Range(COPY_MIN_RISE, COPY_MAX_RISE);
        float a = random.Range(-1.f, 1.f);
        float b = random.Range(-0.5f, 0.5f);
        // Taking 2r seconds to climb r gives each copy the same average speed: 0.3 up takes 0.6 s,
        // 0.6 takes 1.2 s.
        ShowSequence.Insert(0.f,
                            LootTweens::MoveLocalBy(tweens, *copy, up * r, 2.f * r, engine::Ease::OutCubic));
        ShowSequence.Insert(2.f * r, LootTweens::MoveLocalBy(tweens, *copy, -up * COPY_FALL,
                                                             COPY_FALL_SECONDS, engine::Ease::OutCubic));
        engine::Handle<engine::GameObject> fallen(copy);
        // Falls between 4.6 and 5.2 s.
        ShowSequence.InsertCallback(2.f * r + COPY_FALL_SECONDS, [fallen] {
            if (fallen) fallen->GetWorld().Destroy(fallen.Get());
        });
        // Overlaps the climb on the same copy, so the two moves must add up rather than overwrite
        // each other.
        ShowSequence.Insert(0.f, LootTweens::MoveLocalBy(tweens, *copy, left * a + forward * b,
                                                         COPY_SPREAD_SECONDS, engine::Ease::OutCubic));
    }

    engine::Handle<ChestMana3D> self(this);
    ShowSequence.OnComplete([self] {
        if (self)
            self->idleSequence =
                LootTweens::Bob(self->GetTweens(), self->GetGameObject(), BOB_HEIGHT, BOB_SECONDS);
    });
}

}  // namespace velmora
