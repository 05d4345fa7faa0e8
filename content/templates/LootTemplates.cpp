/*
 * Builds the templates for what enemies drop and for what the summary screen shows when a chest is
 * opened. Each function returns a template whose builder captures the shared materials and
 * assembles meshes, physics, sounds and a script component when an object is created, so mesh code
 * and sound lookups run per object and not per template. A dropped chest carries the summary chest
 * of the same kind, which links the world to the screen. The summary's objects go on the OverUI
 * layer, and their effects and chest animation run on unscaled time; the world's effects follow
 * game time.
 */
#include "content/templates/LootTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/ContentMaterials.h"
#include "content/audio/SoundLibrary.h"
#include "content/meshes/MeshBuilder.h"
#include "content/meshes/Shapes.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/LootSettings.h"
#include "content/widgets/UIBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AudioController.h"
#include "loot/ChestCoin3D.h"
#include "loot/ChestMana3D.h"
#include "loot/CoinScript.h"
#include "loot/DropChest.h"
#include "loot/ManaBallScript.h"
#include "loot/SkillCard3D.h"
#include "loot/SkinCard3D.h"
#include "loot/UIChest.h"

namespace velmora {

namespace {

using MeshPtr = std::shared_ptr<const engine::Mesh>;
using Materials = std::shared_ptr<const ContentMaterials>;
namespace ls = loot_settings;

// Creates the child in its parent's world. Names matter for the summary chest, whose poses find
// "Chest" and "Chest/Lid" by path.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    return parent.GetWorld().CreateGameObject(name, &parent.GetTransform());
}

// The caller chooses the material: Lit for the chests, Glow for coins, mana and cards.
engine::MeshRenderer* AddLook(engine::GameObject& object, MeshPtr mesh,
                              std::shared_ptr<engine::Material> material) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->Mesh = std::move(mesh);
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// Called from inside the builders, so the sound library must be ready when an object is created,
// not already when its template is made.
engine::AudioClipPtr Sound(std::string_view name) {
    return SoundLibrary::Shared().WorldSound(name);
}

// The chest's box with its iron bands and lock, standing on y = 0 (x, z centred), scaled by k.
MeshPtr ChestBody(const ls::ChestKind& kind, float k) {
    // Scaling the size first lets the offsets below be written as fractions of it, so they hold
    // for any k.
    glm::vec3 size = ls::CHEST_BODY * k;
    MeshBuilder b;
    b.Append(*Shapes::Box(size, kind.Wood), At({0.f, size.y * 0.5f, 0.f}));
    // Bands at 0.3 of the width to either side, x = -0.27 and 0.27 at scale 1. They are 2% taller
    // and 4% deeper than the box, because equal sizes would put their faces in the same plane as
    // the wood.
    for (float x : {-0.3f, 0.3f})
        b.Append(*Shapes::Box({0.08f * k, size.y * 1.02f, size.z * 1.04f}, kind.Bands),
                 At({x * size.x, size.y * 0.5f, 0.f}));
    // The lock's centre lies at 0.52 of the depth, just past the front face at 0.5, so it is half
    // sunk into the wood and still sticks out.
    b.Append(*Shapes::Box({0.14f * k, 0.16f * k, 0.05f * k}, palette::GOLD),
             At({0.f, size.y * 0.85f, size.z * 0.52f}));
    return b.Build(kind.Name + "Body");
}

// The lid with its hinge at the origin (the back top edge), reaching forward along +z.
MeshPtr ChestLid(const ls::ChestKind& kind, float k) {
    glm::vec3 size{ls::CHEST_BODY.x * k, ls::CHEST_LID_HEIGHT * k, ls::CHEST_BODY.z * k};
    MeshBuilder b;
    // Shifted by half its depth so that the back edge lies on the origin: a turn about x then
    // swings the lid on its hinge and not about its middle.
    b.Append(*Shapes::Box(size, palette::Shade(kind.Wood, 1.1f)), At({0.f, size.y * 0.5f, size.z * 0.5f}));
    for (float x : {-0.3f, 0.3f})
        b.Append(*Shapes::Box({0.08f * k, size.y * 1.05f, size.z * 1.04f}, kind.Bands),
                 At({x * size.x, size.y * 0.5f, size.z * 0.5f}));
    return b.Build(kind.Name + "Lid");
}

// The loot's effects, a row each in the record's order (EffectTemplates.cpp). A
// chest's sparkle (in the world, and the summary's wave) and bursts take its
// kind's glow where it is built.
// clang-format off
constexpr EffectSettings CHEST_SPARKLE{"Sparkle",
    palette::WHITE,         0,  14.f, true,  1.f, 1.2f, 0.6f, 0.12f, 0.f,  0.45f,                 true,  true};
// The radius comes from the pickup's settings, so the glow keeps to the ball's size when that is
// tuned.
constexpr EffectSettings MANA_GLOW{"ManaGlow",
    {0.6f, 0.8f, 1.f, 1.f}, 0,  14.f, true,  1.f, 1.2f, 0.6f, 0.12f, 0.f,  ls::MANA_BALL.Radius,  true,  true};
// Spread over the coin heap's radius, so it follows the size of the pile.
constexpr EffectSettings COIN_FLY{"CoinFly",
    palette::GOLD,          0,  14.f, true,  1.f, 1.2f, 0.6f, 0.12f, 0.f,  ls::COIN_PILE_RADIUS,  false, true};
constexpr EffectSettings CHEST_BURST{"Burst",
    palette::WHITE,         40, 0.f,  false, 1.f, 0.6f, 6.f,  0.25f, 0.2f, 0.3f,                  false, true};
// The same row as the burst in the world, except for 60 in place of 40.
constexpr EffectSettings SUMMARY_CHEST_BURST{"Burst",
    palette::WHITE,         60, 0.f,  false, 1.f, 0.6f, 6.f,  0.25f, 0.2f, 0.3f,                  false, true};
// clang-format on

engine::ParticleSystem* AddEffect(engine::GameObject& parent, const std::string& name,
                                  EffectSettings settings, const ContentMaterials& materials, bool realTime,
                                  int layer) {
    // Every effect gets a child object of its own, so it can be switched on and off without
    // touching its parent.
    engine::GameObject* object = Child(parent, name);
    object->SetLayer(layer);
    engine::ParticleSystem* effect = EffectTemplates::AddParticles(*object, settings, materials.Particle);
    // With unscaled time the effect keeps running at its normal pace while the game's time is
    // slowed or stopped.
    effect->UseUnscaledTime = realTime;
    return effect;
}

// The kind is an index into ChestKinds and is not checked, so it must be from 0 to 2.
engine::Template DropChestTemplate(Materials materials, int kind) {
    const ls::ChestKind look = ls::ChestKinds()[static_cast<size_t>(kind)];
    // Made here, outside the builder, so that chests from this template share one summary template
    // of their own kind.
    engine::Template summary = LootTemplates::UIChest(materials, kind);
    return engine::Template(look.Name, [materials, look, summary](engine::GameObject& root) {
        // The chest stands on its base half a unit below its origin (it rests there).
        MeshBuilder b;
        // Body and lid are joined into a single mesh, so this chest cannot lift its lid; the
        // summary chest has them as separate objects for that. Lowering the body by 0.5, its full
        // height, puts the root's origin at the rim.
        b.Append(*ChestBody(look, 1.f), At({0.f, -0.5f, 0.f}));
        // The hinge goes to the back top edge: y = -0.5 + 0.5 = 0 and z = -0.3.
        b.Append(*ChestLid(look, 1.f), At({0.f, -0.5f + ls::CHEST_BODY.y, -ls::CHEST_BODY.z * 0.5f}));
        auto* renderer = AddLook(root, b.Build(look.Name), materials->Lit);
        auto* box = root.AddComponent<engine::BoxCollider>();
        // Body and lid in one box, 0.72 high. Its centre at -0.5 + 0.36 = -0.14 makes it reach
        // from -0.5, the base, to 0.22, the lid's top.
        box->SetSize(ls::CHEST_BODY + glm::vec3(0.f, ls::CHEST_LID_HEIGHT, 0.f));
        box->SetCenter({0.f, -0.5f + (ls::CHEST_BODY.y + ls::CHEST_LID_HEIGHT) * 0.5f, 0.f});
        // Moved by its hop and by the flight to the HUD, never by the simulation.
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);

        auto* chest = root.AddComponent<DropChest>();
        chest->UIChest = summary;
        chest->Renderer = renderer;
        engine::ParticleSystem* idle = AddEffect(root, "IdleParticle", Colored(CHEST_SPARKLE, look.Glow),
                                                 *materials, false, engine::Layers::Default);
        // The sparkle starts switched off, and the chest script gets its object so that it can
        // switch it on.
        idle->GetGameObject().SetActive(false);
        chest->IdleParticle = &idle->GetGameObject();
        engine::ParticleSystem* open = AddEffect(root, "OpenParticle", Colored(CHEST_BURST, look.Glow),
                                                 *materials, false, engine::Layers::Default);
        chest->OpenParticle = &open->GetGameObject();
    });
}

// The opening: the chest rattles, then the lid flies open and stays open.
void PoseOpening(engine::GameObject& root, float t) {
    // Looked up on each call; if either part is missing the pose leaves the chest as it is.
    engine::Transform* model = root.GetTransform().Find("Chest");
    engine::Transform* lid = root.GetTransform().Find("Chest/Lid");
    if (!model || !lid) return;
    float rattle = 0.f;
    float lidAngle = 0.f;
    if (t < ls::CHEST_RATTLE_END) {
        // The rattle grows from nothing to 6 degrees at t = 0.6. The sine takes radians, so its
        // argument reaches 0.6 * 90 = 54, about eight and a half swings in 0.6 * 2.4 = 1.44
        // seconds.
        float fade = t / ls::CHEST_RATTLE_END;
        rattle = ls::CHEST_RATTLE_DEGREES * fade * std::sin(t * 90.f);
    } else {
        // The lid opens during the next tenth of the clip, 0.24 seconds, fast at first and slowing
        // down: at t = 0.65, open is 0.5 and the angle -110 * 0.75 = -82.5. From t = 0.7 the clamp
        // keeps it at -110.
        float open = std::clamp((t - ls::CHEST_RATTLE_END) / 0.1f, 0.f, 1.f);
        lidAngle = ls::CHEST_LID_OPEN_DEGREES * (1.f - (1.f - open) * (1.f - open));
    }
    // Written in both phases: once the lid starts to move, rattle is 0 and the chest stands
    // straight again.
    model->SetLocalEulerAngles({0.f, 0.f, rattle});
    lid->SetLocalEulerAngles({lidAngle, 0.f, 0.f});
}

// The closed state needs no time, so the clip's t is ignored and the lid is simply held shut.
void PoseClosed(engine::GameObject& root, float) {
    if (engine::Transform* lid = root.GetTransform().Find("Chest/Lid"))
        lid->SetLocalEulerAngles(glm::vec3(0.f));
}

}  // namespace

engine::Template LootTemplates::Coin(Materials materials) {
    return engine::Template("Coin", [materials](engine::GameObject& root) {
        // The coin's look, collider and mass come from one settings row, so a change of radius
        // reaches the mesh and the physics together.
        const ls::PickupSettings& s = ls::COIN;
        MeshBuilder b;
        b.Append(*Shapes::Cylinder(s.Radius, 0.05f, 10, palette::GOLD),
                 At({0.f, -0.025f, 0.f}, {90.f, 0.f, 0.f}));
        // A smaller, lighter disc, 0.06 thick against the rim's 0.05, so its face stands out from
        // the coin instead of sharing a plane with it.
        b.Append(*Shapes::Cylinder(s.Radius * 0.7f, 0.06f, 10, palette::Shade(palette::GOLD, 1.15f)),
                 At({0.f, -0.03f, 0.f}, {90.f, 0.f, 0.f}));
        AddLook(root, b.Build("Coin"), materials->Glow);
        // A ball and not a flat disc, so the coin bounces and rolls the same way however it is
        // turned.
        auto* collider = root.AddComponent<engine::SphereCollider>();
        collider->SetRadius(s.Radius);
        // Friction comes first here, while PickupSettings lists bounciness first. Both are floats,
        // so swapping them would compile without complaint.
        collider->SetMaterial({s.Friction, s.Bounciness});
        // Not made kinematic, unlike the chest's body: the simulation moves the pickup.
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(s.Mass);
        body->SetDrag(s.Drag);
        auto* source = root.AddComponent<engine::AudioSource>();
        source->OutputGroup = AudioController::INGAME_PARAMETER;
        auto* coin = root.AddComponent<CoinScript>();
        coin->LaunchClip = Sound(SoundLibrary::COIN_LAUNCH);
        coin->BounceClip = Sound(SoundLibrary::COIN_BOUNCE);
    });
}

engine::Template LootTemplates::ManaBall(Materials materials) {
    return engine::Template("ManaBall", [materials](engine::GameObject& root) {
        const ls::PickupSettings& s = ls::MANA_BALL;
        // Drawn with the collider's own radius, so the ball touches the ground where it appears
        // to.
        AddLook(root, Shapes::Icosphere(s.Radius, 1, palette::MANA), materials->Glow);
        auto* collider = root.AddComponent<engine::SphereCollider>();
        collider->SetRadius(s.Radius);
        collider->SetMaterial({s.Friction, s.Bounciness});
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(s.Mass);
        body->SetDrag(s.Drag);
        auto* source = root.AddComponent<engine::AudioSource>();
        source->OutputGroup = AudioController::INGAME_PARAMETER;
        AddEffect(root, "Glow", MANA_GLOW, *materials, false, engine::Layers::Default);
        auto* ball = root.AddComponent<ManaBallScript>();
        ball->LaunchClip = Sound(SoundLibrary::MANA_BALL_LAUNCH);
        ball->BounceClip = Sound(SoundLibrary::MANA_PICKUP);
    });
}

// A chest's position in the list is its kind's index, and the loop takes its end from ChestKinds,
// so a new row there adds a chest without a change here.
std::vector<engine::Template> LootTemplates::DropChests(Materials materials) {
    std::vector<engine::Template> chests;
    for (int kind = 0; kind < static_cast<int>(ls::ChestKinds().size()); ++kind)
        chests.push_back(DropChestTemplate(materials, kind));
    return chests;
}

engine::Template LootTemplates::UIChest(Materials materials, int kind) {
    // Copied by value into the builder, because ChestKinds returns a temporary array.
    const ls::ChestKind look = ls::ChestKinds()[static_cast<size_t>(kind)];
    return engine::Template("UI" + look.Name, [materials, look](engine::GameObject& root) {
        const float k = ls::UI_CHEST_SCALE;
        glm::vec3 body = ls::CHEST_BODY * k;
        root.GetTransform().SetLocalEulerAngles({0.f, ls::UI_CHEST_TURN, 0.f});

        // "Chest" holds the parts that rattle, with "Lid" inside it so that it shakes along. The
        // two poses depend on exactly these names and this nesting.
        engine::GameObject* model = Child(root, "Chest");
        engine::GameObject* box = Child(*model, "Body");
        AddLook(*box, ChestBody(look, k), materials->Lit);
        // The body mesh stands on y = 0. Lowering it by its height brings the rim to the origin,
        // level with the lid's hinge.
        box->GetTransform().SetLocalPosition({0.f, -body.y, 0.f});
        engine::GameObject* lid = Child(*model, "Lid");
        AddLook(*lid, ChestLid(look, k), materials->Lit);
        lid->GetTransform().SetLocalPosition({0.f, 0.f, -body.z * 0.5f});

        auto* collider = root.AddComponent<engine::BoxCollider>();
        collider->SetSize(body + glm::vec3(0.f, ls::CHEST_LID_HEIGHT * k, 0.f));
        // The box reaches from the body's bottom at -0.5 to the lid's top at 0.22, so its centre
        // is (0.22 - 0.5) / 2 = -0.14.
        collider->SetCenter({0.f, (ls::CHEST_LID_HEIGHT * k - body.y) * 0.5f, 0.f});

        auto* animator = root.AddComponent<engine::Animator>();
        // Goes with the real-time effects below, so that lid and particles keep the same clock
        // when game time is slowed or stopped.
        animator->UpdateMode = engine::AnimatorUpdateModeEnum::UnscaledTime;
        animator->AddClip({"Idle", 1.f, true, PoseClosed});
        // Does not loop, and no transition leads out of it, so the last pose stays and the lid
        // remains open.
        animator->AddClip({"Open", ls::CHEST_OPEN_SECONDS, false, PoseOpening});
        animator->AddTransition(engine::Animator::ANY_STATE, "Open",
                                {engine::AnimatorCondition::If(velmora::UIChest::OPEN_TRIGGER)});

        auto* source = root.AddComponent<engine::AudioSource>();
        source->OutputGroup = AudioController::SOUNDS_PARAMETER;

        // The namespace has to be spelled out: inside this class a plain UIChest means the
        // function, not the component.
        auto* chest = root.AddComponent<velmora::UIChest>();
        chest->Icon = look.Icon;
        chest->Chest = model;
        chest->AudioSource = source;
        chest->DropClip = Sound(SoundLibrary::CHEST_LAND);
        chest->OpenClip = Sound(SoundLibrary::CHEST_OPEN);
        chest->DisappearClip = Sound(SoundLibrary::CHEST_DISAPPEAR);
        chest->OpenEffect = AddEffect(root, "OpenEffect", Colored(SUMMARY_CHEST_BURST, look.Glow), *materials,
                                      true, engine::Layers::OverUI);
        chest->WaveEffect = AddEffect(root, "WaveEffect", Colored(CHEST_SPARKLE, look.Glow), *materials, true,
                                      engine::Layers::OverUI);
        chest->DisappearCloud = AddEffect(root, "DisappearCloud", Held(EffectTemplates::DisappearingSmoke()),
                                          *materials, true, engine::Layers::OverUI);
        // Comes last because it reaches just the children that exist by now; anything added after
        // it would keep its own layer.
        root.SetLayerRecursively(engine::Layers::OverUI);
    });
}

engine::Template LootTemplates::ChestCoin(Materials materials) {
    return engine::Template("ChestCoin", [materials](engine::GameObject& root) {
        // A small heap: coins stacked a little askew.
        MeshBuilder b;
        const float r = ls::COIN_PILE_RADIUS;
        for (int i = 0; i < 6; ++i) {
            // Each coin sits 61 degrees further round, so neighbours never line up. Coin 3, for
            // instance, is at 183 degrees, 0.105 up and untilted, with a shade of 1.02. The step
            // of 0.035 in height exceeds the coin's thickness of 0.03, which leaves room for tilts
            // of 0, 4 or 8 degrees.
            float a = static_cast<float>(i) * 61.f;
            glm::vec3 at{std::cos(glm::radians(a)) * r * 0.35f, 0.035f * static_cast<float>(i),
                         std::sin(glm::radians(a)) * r * 0.35f};
            b.Append(*Shapes::Cylinder(r, 0.03f, 10,
                                       palette::Shade(palette::GOLD, 0.9f + 0.04f * static_cast<float>(i))),
                     At(at, {4.f * static_cast<float>(i % 3), a, 0.f}));
        }
        AddLook(root, b.Build("CoinPile"), materials->Glow);
        auto* piece = root.AddComponent<ChestCoin3D>();
        piece->CoinFlyEffect =
            AddEffect(root, "CoinFlyEffect", COIN_FLY, *materials, true, engine::Layers::OverUI);
        root.SetLayerRecursively(engine::Layers::OverUI);
    });
}

engine::Template LootTemplates::ChestManaBall(Materials materials) {
    // Made once, outside the builder, and handed to the script as the template for its small
    // copies. They use a subdivision of 0 where the ball itself uses 1, so they cost less to draw.
    engine::Template copy("ChestManaCopy", [materials](engine::GameObject& root) {
        AddLook(root, Shapes::Icosphere(ls::MANA_COPY_RADIUS, 0, palette::MANA), materials->Glow);
        // A copy has no children, so setting the one object's layer is enough.
        root.SetLayer(engine::Layers::OverUI);
    });
    return engine::Template("ChestManaBall", [materials, copy](engine::GameObject& root) {
        AddLook(root, Shapes::Icosphere(ls::MANA_PIECE_RADIUS, 1, palette::MANA), materials->Glow);
        root.AddComponent<ChestMana3D>()->PieceTemplate = copy;
        root.SetLayerRecursively(engine::Layers::OverUI);
    });
}

namespace {

// The card's face: a world-space canvas on its front (+z, the side that faces
// the chest camera once the card has turned), turned so that it reads from there.
engine::GameObject* AddCardFace(engine::GameObject& card, glm::vec3 cardSize) {
    engine::GameObject* face = Child(card, "Face");
    // Measured from the card's middle: half the thickness reaches the front and the lift adds a
    // little more. A card 0.2 thick gets 0.12, which is 0.02 above its surface, so face and slab
    // do not share a plane.
    face->GetTransform().SetLocalPosition({0.f, 0.f, cardSize.z * (0.5f + ls::CARD_FACE_LIFT)});
    face->GetTransform().SetLocalEulerAngles({0.f, 180.f, 0.f});
    // Fits the canvas to the card's width: 5 / 500 = 0.01 per unit, which makes its 700 units 7
    // high. One factor serves both directions, so a card must keep the canvas's 5 to 7
    // proportions.
    face->GetTransform().SetLocalScale(glm::vec3(cardSize.x / ls::CARD_FACE_SIZE.x));
    auto* canvas = face->AddComponent<engine::Canvas>();
    canvas->RenderMode = engine::CanvasRenderModeEnum::WorldSpace;
    canvas->ReferenceSize = ls::CARD_FACE_SIZE;
    return face;
}

// A picture on the face, placed by its centre (canvas units from the face's bottom left).
engine::Image* AddFaceImage(engine::GameObject* face, const std::string& name, glm::vec2 center,
                            glm::vec2 size) {
    UIBuilder ui(face->GetWorld());
    engine::GameObject* element = ui.Element(face, name, anchors::BOTTOM_LEFT, center, size);
    engine::Image* image = UIBuilder::AddImage(element, palette::WHITE);
    image->RaycastTarget = false;
    // The default suits icons; callers switch it off for plates and frames that have to fill their
    // rectangle.
    image->PreserveAspect = true;
    return image;
}

// Starts empty: the caller passes the text on to the card's script, which receives it as NameText.
engine::Text* AddFaceText(engine::GameObject* face, glm::vec2 center, glm::vec2 size, float fontSize) {
    UIBuilder ui(face->GetWorld());
    engine::GameObject* element = ui.Element(face, "NameText", anchors::BOTTOM_LEFT, center, size);
    engine::Text* text = UIBuilder::AddText(element, "", fontSize, palette::WHITE);
    text->Bold = true;
    return text;
}

// A card's body: a slab of `cloth` with a `panel` on its back (the front shows the face).
void AddCardBody(engine::GameObject& root, glm::vec3 size, glm::vec4 cloth, glm::vec4 panel,
                 const std::string& name, const ContentMaterials& materials) {
    MeshBuilder b;
    b.Append(*Shapes::Box(size, cloth));
    // Centred on the back surface, so half of the panel's thickness is sunk in and the rest, a
    // tenth of the card's, stands out.
    b.Append(*Shapes::Box({size.x * 0.8f, size.y * 0.55f, size.z * 0.2f}, panel),
             At({0.f, size.y * 0.12f, -size.z * 0.5f}));
    AddLook(root, b.Build(name), materials.Glow);
}

}  // namespace

engine::Template LootTemplates::SkinCard(Materials materials) {
    return engine::Template("SkinCard3D", [materials](engine::GameObject& root) {
        glm::vec3 size = ls::SKIN_CARD_SIZE;
        AddCardBody(root, size, palette::CLOTH_PURPLE, palette::ARCANE, "SkinCard", *materials);
        // The body and face are sized for scale 1 and shrink with the root: 5 units across become
        // 0.1 at the start.
        root.GetTransform().SetLocalScale(glm::vec3(ls::SKIN_CARD_START_SCALE));
        auto* card = root.AddComponent<SkinCard3D>();
        engine::GameObject* face = AddCardFace(root, size);
        // A dark backdrop in the same rectangle as the name, created before the text that goes
        // over it.
        engine::Image* plate = AddFaceImage(face, "Plate", ls::SKIN_NAME_CENTER, ls::SKIN_NAME_SIZE);
        plate->Sprite = "UI/Panel";
        plate->Color = {0.12f, 0.05f, 0.2f, 0.8f};
        // Stretched over the whole plate instead of keeping the sprite's own proportions.
        plate->PreserveAspect = false;
        card->SkinIcon = AddFaceImage(face, "SkinIcon", ls::SKIN_ICON_CENTER, ls::SKIN_ICON_SIZE);
        card->NameText = AddFaceText(face, ls::SKIN_NAME_CENTER, ls::SKIN_NAME_SIZE, ls::SKIN_NAME_FONT);
        root.SetLayerRecursively(engine::Layers::OverUI);
    });
}

// Put together like the skin card, but with its sizes already final, so the root keeps its normal
// scale.
engine::Template LootTemplates::SkillCard(Materials materials) {
    return engine::Template("SkillCard3D", [materials](engine::GameObject& root) {
        glm::vec3 size = ls::SKILL_CARD_SIZE;
        AddCardBody(root, size, palette::CLOTH_BLUE, palette::CRYSTAL, "SkillCard", *materials);
        auto* card = root.AddComponent<SkillCard3D>();
        engine::GameObject* face = AddCardFace(root, size);
        // The frame covers the face; the picture sits in its window, the name on its plate.
        card->SkillFrame = AddFaceImage(face, "SkillFrame", ls::CARD_FACE_SIZE * 0.5f, ls::CARD_FACE_SIZE);
        // The frame must meet the card's edges, so it is stretched to the full 500 by 700 canvas.
        card->SkillFrame->PreserveAspect = false;
        card->SkillIcon = AddFaceImage(face, "SkillIcon", ls::SKILL_ICON_CENTER, ls::SKILL_ICON_SIZE);
        card->NameText = AddFaceText(face, ls::SKILL_NAME_CENTER, ls::SKILL_NAME_SIZE, ls::SKILL_NAME_FONT);
        // What a spell without sprites of its own shows.
        card->SkillFrame->Sprite = "UI/UpgradeStore/upgrade_card_magic_missile";
        card->SkillIcon->Sprite = "UI/UpgradeStore/upgrade_skill_image_crystal";
        // After the face and its elements, so that they are moved to the layer as well.
        root.SetLayerRecursively(engine::Layers::OverUI);
    });
}

}  // namespace velmora
