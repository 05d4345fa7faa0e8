/*
 * Assembles the title card, wave banner, victory emblem and defeat emblem under the interface's
 * canvas, records their scripts in the UIHolder and leaves their roots switched off. A Builder
 * that lives for one call does it in a fixed order: sprites, then the effects camera, then the
 * panels, whose particle effects need that camera. Each panel method creates elements back to
 * front and hands them to its script, which does the animating. Particles and enemy previews are
 * world objects outside the canvas, and an anchor ties a particle effect to its interface element.
 * Digits and preview stands are passed on as templates that keep what they need by value.
 */
#include "content/ui/PresentationBuilder.h"

#include <string>

#include "content/audio/SoundLibrary.h"
#include "content/meshes/Palette.h"
#include "content/meshes/Shapes.h"
#include "content/templates/ContentAssets.h"
#include "content/templates/EffectTemplates.h"
#include "content/ui/PresentationSprites.h"
#include "content/widgets/UIBuilder.h"
#include "core/Hider.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "flow/AudioController.h"
#include "flow/FlowParts.h"
#include "flow/UIHolder.h"
#include "presentation/DefeatAnimationScript.h"
#include "presentation/StageStartAnimationScript.h"
#include "presentation/UIDissolve.h"
#include "presentation/UIEffectAnchor.h"
#include "presentation/VictoryAnimationScript.h"
#include "presentation/WaveAnimationScript.h"

namespace velmora {

namespace {

// White at zero opacity, for an image that must exist as an element but show nothing itself.
constexpr glm::vec4 CLEAR{1.f, 1.f, 1.f, 0.f};
constexpr glm::vec4 READY_BUTTON{0.95f, 0.65f, 0.15f, 1.f};
constexpr glm::vec4 SHIELD_BLUE{0.32f, 0.52f, 0.95f, 1.f};
constexpr glm::vec4 BANNER_BLUE{0.14f, 0.20f, 0.42f, 0.95f};
constexpr glm::vec4 VICTORY_RED{0.82f, 0.16f, 0.20f, 1.f};
constexpr glm::vec4 DEFEAT_GREY{0.30f, 0.30f, 0.38f, 1.f};
// Digits are two thirds as wide as tall: 200 gives about 133 units of width, and the wave's 150
// gives 100.
constexpr float STAGE_DIGIT_HEIGHT = 200.f;
constexpr float WAVE_DIGIT_HEIGHT = 150.f;
// Where a caption ends and its number begins, in the panel's units: the number
// follows its word after a letter's space, and the pair sits about the centre.
constexpr float STAGE_WORD_END = 120.f;
// Leaves 30 units after the word. The word's box runs from -440 to 120 and the number's from 150
// to 450, so the pair spans -440 to 450, nearly centred.
constexpr float STAGE_NUMBER_START = 150.f;
constexpr float WAVE_WORD_END = 100.f;
// Leaves 60 units after the caption, whose 400 wide picture runs from -300 to 100; a single digit
// then covers 160 to 260.
constexpr float WAVE_NUMBER_START = 160.f;
// Pivots at a word's right end and a number's left end, so each scales about where they meet.
constexpr glm::vec2 RIGHT_END{1.f, 0.5f};
constexpr glm::vec2 LEFT_END{0.f, 0.5f};

// The presentations' sparkles, a row each in the record's order (EffectTemplates.cpp):
// bursts held until their moment, but for the wave's trail, which streams.
// clang-format off
constexpr EffectSettings STAGE_START_SPARKLE{"StageStartSparkle",
    palette::LIGHTNING,                           40, 0.f,  false, 1.f, 1.f,  1.6f, 0.22f, 0.f, 2.5f, false, true};
// The streaming row: it has 0 and 90 where the bursts have a count and 0, and true where they have
// false.
constexpr EffectSettings WAVE_TRAIL{"WaveTrail",
    palette::ICE,                                 0,  90.f, true,  1.f, 0.6f, 0.4f, 0.22f, 0.f, 0.6f, false, true};
constexpr EffectSettings WAVE_NUMBER_BURST{"WaveNumberBurst",
    palette::GOLD,                                45, 0.f,  false, 1.f, 1.f,  1.6f, 0.22f, 0.f, 0.8f, false, true};
constexpr EffectSettings VICTORY_SPARKLE{"VictorySparkle",
    palette::GOLD,                                70, 0.f,  false, 1.f, 1.f,  1.6f, 0.22f, 0.f, 2.f,  false, true};
constexpr EffectSettings DEFEAT_SHARDS{"DefeatShards",
    {0.6f, 0.7f, 0.95f, 1.f},                     50, 0.f,  false, 1.f, 1.f,  1.6f, 0.22f, 0.f, 1.5f, false, true};
// The colour comes from the script's own constant, so changing it there changes this burst as
// well.
constexpr EffectSettings PREVIEW_SPARKLE{"PreviewSparkle",
    StageStartAnimationScript::PREVIEW_EDGE_COLOR, 30, 0.f,  false, 1.f, 0.9f, 2.5f, 0.25f, 0.f, 0.8f, false, true};
// clang-format on

engine::Image* Picture(engine::GameObject* element, glm::vec4 color, const std::string& sprite) {
    engine::Image* image = UIBuilder::AddImage(element, color, sprite);
    // Decoration must not catch the pointer, or a large picture would block the controls under it.
    image->RaycastTarget = false;
    return image;
}

// Works through references to the caller's world, holder, assets and settings, so it must not
// outlive the call that makes it. The settings may be a default argument, a temporary that ends
// with that call.
class Builder {
public:
    // The parameter `ui` is the UIHolder and is kept as `holder`; the member `ui` is a UIBuilder
    // made from the world.
    Builder(engine::World& world, const FlowParts& flow, UIHolder& ui, const ContentAssets& assets,
            const PresentationSettings& settings)
        : world(world), ui(world), flow(flow), holder(ui), assets(assets), settings(settings) {}

    void Build() {
        PresentationSprites::Register(engine::SpriteRegistry::Default());
        engine::GameObject* canvas = &holder.GetGameObject();
        // Must come before the panels: Effect copies the camera's handle into each anchor, and an
        // earlier copy would stay empty.
        BuildEffectsCamera();
        // A braced list is evaluated left to right, so the panels are created in the order
        // written.
        engine::GameObject* roots[] = {TitleCard(canvas), WaveBanner(canvas), Victory(canvas),
                                       Defeat(canvas)};
        // Above the HUD, the overlay and the menus; the loading screen stays on top.
        engine::GameObject* loading = canvas->FindInDescendants("LoadingScreen");
        // The loading screen's index is read afresh for each root, because putting one in front
        // moves it along. From index 4, the roots take 4, 5, 6 and 7 and the loading screen ends
        // at 8.
        for (engine::GameObject* root : roots) {
            // The search goes below the canvas's direct children, but a sibling index means
            // something only under the same parent. Otherwise the roots stay where they were
            // created.
            if (loading && loading->GetTransform().Parent() == &canvas->GetTransform())
                root->GetTransform().SetSiblingIndex(loading->GetTransform().GetSiblingIndex());
            // This hides the elements under the root but does not reach its particle objects,
            // which have no parent; those stay quiet because Effect turns PlayOnAwake off.
            root->SetActive(false);
        }
    }

private:
    void BuildEffectsCamera() {
        engine::GameObject* object = world.CreateGameObject("UIEffectsCamera");
        object->GetTransform().SetPosition(settings.EffectsCameraPosition);
        auto* camera = object->AddComponent<engine::Camera>();
        // Sees the OverUI layer alone, so whatever it should draw must be put on that layer, as
        // Effect does.
        camera->CullingMask = engine::Layers::Bit(engine::Layers::OverUI);
        // Keeps the colours already on screen, so the interface remains visible behind the
        // particles.
        camera->ClearFlags = engine::CameraClearFlagsEnum::DepthOnly;
        camera->Depth = 2.f;
        camera->NearClip = 0.1f;
        // With the default depth of 10 the far plane is at 30, so effects sit well inside the
        // range, while OverUI objects farther off, such as the previews, are cut away.
        camera->FarClip = settings.EffectDepth * 3.f;
        effectsCamera = camera;
    }

    // A particle effect drawn over the interface where `element` is.
    engine::ParticleSystem* Effect(const std::string& name, const EffectSettings& look,
                                   engine::GameObject* element) {
        engine::GameObject* object = world.CreateGameObject(name);
        object->SetLayer(engine::Layers::OverUI);
        // A starting place straight ahead of the camera along +z; the anchor then keeps the effect
        // at its element.
        object->GetTransform().SetPosition(settings.EffectsCameraPosition +
                                           glm::vec3(0.f, 0.f, settings.EffectDepth));
        engine::ParticleSystem* particles =
            EffectTemplates::AddParticles(*object, look, assets.Materials->Particle);
        // The effect waits for a script to start it instead of bursting as soon as it is created.
        particles->PlayOnAwake = false;
        particles->UseUnscaledTime = true;  // the presentations play at full speed in slow motion
        auto* anchor = object->AddComponent<UIEffectAnchor>();
        anchor->Target = element->GetComponent<engine::RectTransform>();
        anchor->Camera = effectsCamera;
        // The same depth as in the starting position and the far plane, so changing the setting
        // moves all three together.
        anchor->Depth = settings.EffectDepth;
        return particles;
    }

    engine::GameObject* TitleCard(engine::GameObject* canvas) {
        engine::GameObject* root = ui.Stretched(canvas, "StageStartAnimation");
        auto* card = root->AddComponent<StageStartAnimationScript>();
        card->EnemyManager = flow.EnemyManager;
        card->UI3DCamera = flow.UI3DCamera;
        // Read once, here, so the holder must already have its pause overlay when the
        // presentations are built.
        card->PauseOverlay = holder.PauseOverlay;

        // Shield, glow, word and number are children of this element, so one Hider slides them
        // together. The ready button hangs from the root instead and leaves separately, downwards.
        engine::GameObject* container =
            ui.Element(root, "Container", anchors::CENTER, {0.f, 0.f}, {900.f, 700.f});
        auto* slide = container->AddComponent<Hider>();
        slide->HideDirection = HideDirectionEnum::Up;
        slide->MoveAmount = settings.ContainerTravel;
        card->Container = slide;

        // Created before the shield and the words so that it lies behind them.
        engine::GameObject* glow =
            ui.Element(container, "TextGlow", anchors::CENTER, {0.f, -140.f}, {860.f, 300.f});
        card->TextGlow = Picture(glow, {0.55f, 0.80f, 1.f, 0.8f}, PresentationSprites::GLOW);
        engine::GameObject* shield =
            ui.Element(container, "Shield", anchors::CENTER, {0.f, 110.f}, {300.f, 338.f});
        card->Shield = Picture(shield, SHIELD_BLUE, PresentationSprites::SHIELD);
        engine::GameObject* text = ui.Element(container, "Text", anchors::CENTER, {STAGE_WORD_END, -140.f},
                                              {560.f, 200.f}, RIGHT_END);
        engine::Text* caption = UIBuilder::Outline(UIBuilder::AddText(text, "STAGE", 150.f, palette::GOLD));
        caption->Bold = true;
        caption->Align = engine::TextAlignEnum::Right;
        card->Text = text;
        // Starts empty: the script receives the digit templates to fill it. The pivot at its left
        // end keeps the gap after the word.
        engine::GameObject* number = ui.Element(container, "StageNumberHolder", anchors::CENTER,
                                                {STAGE_NUMBER_START, -140.f}, {300.f, 220.f}, LEFT_END);
        card->StageNumberHolder = number;
        // A digit's value is its index, so the script can pick a template directly from a decimal
        // digit.
        for (int d = 0; d < 10; ++d)
            card->StageDigitTemplates[static_cast<size_t>(d)] =
                PresentationBuilder::DigitTemplate(d, STAGE_DIGIT_HEIGHT);
        // Anchored to the glow, which is inside the container, so the sparkle goes along when the
        // card slides.
        card->Particles = Effect("StageStartParticles", STAGE_START_SPARKLE, glow);

        engine::GameObject* ready = ui.LabelledButton(root, "ReadyButton", "Ready", anchors::BOTTOM,
                                                      {0.f, 85.f}, {420.f, 120.f}, READY_BUTTON);
        auto* readySlide = ready->AddComponent<Hider>();
        readySlide->HideDirection = HideDirectionEnum::Down;
        readySlide->MoveAmount = settings.ReadyButtonTravel;
        card->ReadyButton = readySlide;
        // The button component is dereferenced unchecked; LabelledButton has to supply it.
        BindFlowCommand(*ready->GetComponent<engine::Button>(), flow.Flow, FlowCommandEnum::ReadyToStart);

        card->CreaturePreviewHolder = PreviewStage();
        card->CreaturePreviewTemplate = PresentationBuilder::PreviewStand(assets);
        // The root is about to be switched off, so the holder's pointer is how other code reaches
        // the card.
        holder.StageStartAnimation = card;
        return root;
    }

    // Builds a stage in the world and, inside it, the holder that the previews are raised under.
    // The holder is returned, so the stage's position can place them without the script knowing
    // it.
    engine::GameObject* PreviewStage() {
        engine::GameObject* stage = world.CreateGameObject("CreaturePreviewStage");
        // Without a UI 3D camera the stage is laid out from the origin, giving (0, 0.3, 28) with
        // the default settings. The position is taken once and does not follow a camera that moves
        // later.
        glm::vec3 camera = flow.UI3DCamera ? flow.UI3DCamera->GetTransform().Position() : glm::vec3(0.f);
        // Ahead means world +z here; the camera's rotation is not consulted.
        stage->GetTransform().SetPosition(camera +
                                          glm::vec3(0.f, settings.PreviewHeight, settings.PreviewDistance));
        engine::GameObject* previews =
            world.CreateGameObject("CreaturePreviewHolder", &stage->GetTransform());
        previews->SetLayer(engine::Layers::OverUI);
        return previews;
    }

    engine::GameObject* WaveBanner(engine::GameObject* canvas) {
        engine::GameObject* root = ui.Stretched(canvas, "WaveAnimation");
        auto* banner = root->AddComponent<WaveAnimationScript>();
        // Starts off to the left by the script's own displacement, so the layout and the animation
        // share one number.
        engine::GameObject* main =
            ui.Element(root, "MainHolder", anchors::CENTER, {-banner->XDisplacement, 260.f}, {1000.f, 240.f});
        Picture(main, BANNER_BLUE, PresentationSprites::BANNER);
        banner->MainHolder = main->GetComponent<engine::RectTransform>();
        engine::GameObject* caption =
            ui.Element(main, "WaveText", anchors::CENTER, {WAVE_WORD_END, 0.f}, {400.f, 116.f}, RIGHT_END);
        Picture(caption, palette::GOLD, PresentationSprites::WAVE_CAPTION);
        // Sits on the same element as the caption's picture, which is the image to dissolve.
        banner->WaveTextDissolve = caption->AddComponent<UIDissolve>();
        // As wide as one digit, so the burst that shows the number centres on it.
        engine::GameObject* number =
            ui.Element(main, "NumberHolder", anchors::CENTER, {WAVE_NUMBER_START, 0.f},
                       {WAVE_DIGIT_HEIGHT * 2.f / 3.f, 170.f}, LEFT_END);
        banner->NumberHolder = number;
        for (int d = 0; d < 10; ++d)
            banner->NumberTemplates[static_cast<size_t>(d)] =
                PresentationBuilder::DigitTemplate(d, WAVE_DIGIT_HEIGHT);

        // Follows the whole banner, so the stream is drawn out along its path; the burst below is
        // tied to the number alone.
        banner->TrailParticles = Effect("WaveTrailParticles", WAVE_TRAIL, main);
        banner->NumberAppearenceParticleEffect = Effect("WaveNumberParticles", WAVE_NUMBER_BURST, number);
        holder.WaveAnimation = banner;
        return root;
    }

    // Places one picture by its pivot, about the parent's centre. Later parts lie over earlier
    // ones, so the order of calls in Victory and Defeat is the layering.
    engine::Image* Part(engine::GameObject* parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size, glm::vec4 color, const std::string& sprite,
                        glm::vec2 pivot = anchors::CENTER) {
        engine::GameObject* element = ui.Element(parent, name, anchors::CENTER, position, size, pivot);
        return Picture(element, color, sprite);
    }

    // The caption on a ribbon: a transparent image carrying the word, so it scales as one part.
    engine::Image* Caption(engine::GameObject* parent, glm::vec2 position, const std::string& word) {
        engine::Image* caption = Part(parent, "RibbonText", position, {560.f, 100.f}, CLEAR, {});
        // Stretched over the transparent image and parented to it, so moving or scaling the image
        // carries the word along.
        engine::GameObject* label = ui.Stretched(&caption->GetGameObject(), "Label");
        UIBuilder::AddText(label, word, 84.f)->Bold = true;
        return caption;
    }

    // Layers the emblem from back to front: shines, wings, trumpets, crystal, ribbon and word.
    engine::GameObject* Victory(engine::GameObject* canvas) {
        engine::GameObject* root =
            ui.Element(canvas, "VictoryAnimation", anchors::CENTER, {0.f, 0.f}, {1000.f, 800.f});
        auto* emblem = root->AddComponent<VictoryAnimationScript>();
        // The resting height comes from the script, so the shines and the crystal are built where
        // the animation expects them and share one centre.
        float rest = VictoryAnimationScript::CRYSTAL_LOW;
        emblem->Shine2 = Part(root, "Shine2", {0.f, rest}, {720.f, 720.f}, {1.f, 0.92f, 0.55f, 0.6f},
                              PresentationSprites::SHINE);
        emblem->Shine1 = Part(root, "Shine1", {0.f, rest}, {520.f, 520.f}, {1.f, 1.f, 1.f, 0.8f},
                              PresentationSprites::SHINE);
        // Wings hinge at their roots beside the crystal; the right one is the left mirrored.
        emblem->WingLeft = Part(root, "WingLeft", {-60.f, 40.f}, {300.f, 300.f}, palette::WHITE,
                                PresentationSprites::WING, {1.f, 0.5f});
        // Same sprite and pivot as the left wing, which covers x from -360 to -60. Flipped about
        // its pivot, this one keeps its hinge at 60 and covers 60 to 360.
        emblem->WingRight = Part(root, "WingRight", {60.f, 40.f}, {300.f, 300.f}, palette::WHITE,
                                 PresentationSprites::WING, {1.f, 0.5f});
        // The pivot is the picture's left end, so turning or flipping a trumpet leaves that end in
        // place.
        emblem->TrumpetsLeft = Part(root, "TrumpetsLeft", {-90.f, -70.f}, {280.f, 140.f}, palette::GOLD,
                                    PresentationSprites::TRUMPET, {0.f, 0.5f});
        emblem->TrumpetsRight = Part(root, "TrumpetsRight", {90.f, -70.f}, {280.f, 140.f}, palette::GOLD,
                                     PresentationSprites::TRUMPET, {0.f, 0.5f});
        emblem->Crystal = Part(root, "Crystal", {0.f, rest}, {200.f, 266.f}, palette::CRYSTAL,
                               PresentationSprites::CRYSTAL);
        emblem->Ribbon =
            Part(root, "Ribbon", {0.f, -170.f}, {760.f, 208.f}, VICTORY_RED, PresentationSprites::RIBBON);
        emblem->RibbonText = Caption(root, {0.f, -170.f}, "VICTORY");
        // Needs the crystal to exist already, since the anchor takes its RectTransform.
        emblem->Particles = Effect("VictoryParticles", VICTORY_SPARKLE, &emblem->Crystal->GetGameObject());
        holder.VictoryAnimation = emblem;
        return root;
    }

    // Follows Victory's pattern without wings or trumpets, and with the ribbon across the centre
    // instead of 170 units below it.
    engine::GameObject* Defeat(engine::GameObject* canvas) {
        engine::GameObject* root =
            ui.Element(canvas, "DefeatAnimation", anchors::CENTER, {0.f, 0.f}, {1000.f, 800.f});
        auto* emblem = root->AddComponent<DefeatAnimationScript>();
        float rest = DefeatAnimationScript::CRYSTAL_LOW;
        emblem->Shine2 = Part(root, "Shine2", {0.f, rest}, {700.f, 700.f}, {0.55f, 0.6f, 0.85f, 0.45f},
                              PresentationSprites::SHINE);
        emblem->Shine = Part(root, "Shine", {0.f, rest}, {500.f, 500.f}, {0.75f, 0.8f, 1.f, 0.6f},
                             PresentationSprites::SHINE);
        emblem->Crystal = Part(root, "Crystal", {0.f, rest}, {180.f, 240.f}, {0.55f, 0.62f, 0.78f, 1.f},
                               PresentationSprites::CRYSTAL);
        emblem->Ribbon =
            Part(root, "Ribbon", {0.f, 0.f}, {760.f, 208.f}, DEFEAT_GREY, PresentationSprites::RIBBON);
        // The word is a sibling of the ribbon, not its child, so the two positions must be changed
        // together.
        emblem->RibbonText = Caption(root, {0.f, 0.f}, "DEFEAT");
        emblem->Particles = Effect("DefeatParticles", DEFEAT_SHARDS, &emblem->Crystal->GetGameObject());
        holder.DefeatAnimation = emblem;
        return root;
    }

    engine::World& world;
    UIBuilder ui;
    FlowParts flow;
    UIHolder& holder;
    const ContentAssets& assets;
    const PresentationSettings& settings;
    // Empty until BuildEffectsCamera has run.
    engine::Handle<engine::Camera> effectsCamera;
};

}  // namespace

// The function captures the digit and height by value, so the template stays usable after the
// Builder is gone. It expects a bare root and adds the RectTransform itself before the picture.
engine::Template PresentationBuilder::DigitTemplate(int digit, float height) {
    return engine::Template("PresentationDigit" + std::to_string(digit),
                            [digit, height](engine::GameObject& root) {
                                root.SetLayer(engine::Layers::UI);
                                root.AddComponent<engine::RectTransform>()->Place(
                                    anchors::CENTER, {0.f, 0.f}, {height * 2.f / 3.f, height});
                                Picture(&root, palette::GOLD, PresentationSprites::Digit(digit));
                            });
}

engine::Template PresentationBuilder::PreviewStand(const ContentAssets& assets) {
    // The template holds its own shares of both materials, so they live as long as it does and it
    // keeps no reference to the assets.
    std::shared_ptr<engine::Material> glow = assets.Materials->Glow;
    std::shared_ptr<engine::Material> particle = assets.Materials->Particle;
    return engine::Template("CreaturePreviewStand", [glow, particle](engine::GameObject& root) {
        engine::World& world = root.GetWorld();
        root.SetLayer(engine::Layers::OverUI);
        // The creatures look along +z; turned about, they face the camera.
        root.GetTransform().SetLocalEulerAngles({0.f, 180.f, 0.f});
        auto* sound = root.AddComponent<engine::AudioSource>();
        // Looked up when a stand is made, not when the template is created.
        sound->Clip = SoundLibrary::Shared().WorldSound(SoundLibrary::MANA_PICKUP);
        sound->Volume = 0.35f;
        sound->OutputGroup = AudioController::SOUNDS_PARAMETER;

        engine::GameObject* sparkle = world.CreateGameObject("Sparkle", &root.GetTransform());
        sparkle->SetLayer(engine::Layers::OverUI);
        sparkle->GetTransform().SetLocalPosition({0.f, 1.f, 0.f});
        engine::ParticleSystem* particles =
            EffectTemplates::AddParticles(*sparkle, PREVIEW_SPARKLE, particle);
        // Runs at full speed in slow motion, like the panels' effects. Unlike Effect, this leaves
        // PlayOnAwake as AddParticles set it.
        particles->UseUnscaledTime = true;

        engine::GameObject* pedestal = world.CreateGameObject("Pedestal", &root.GetTransform());
        pedestal->SetLayer(engine::Layers::OverUI);
        // Half the cylinder's 0.16 height, which brings its top level with the stand's origin if
        // the mesh is centred on its own.
        pedestal->GetTransform().SetLocalPosition({0.f, -0.08f, 0.f});
        auto* renderer = pedestal->AddComponent<engine::MeshRenderer>();
        renderer->Mesh = Shapes::Cylinder(1.f, 0.16f, 20, palette::Shade(palette::CRYSTAL, 0.8f));
        // Shared rather than copied, so pedestals made from this template use one material, and a
        // change to it shows on them all.
        renderer->SetSharedMaterial(glow);
    });
}

// Meant to run once per interface: another call would create a second set of panels and a second
// camera, and overwrite the holder's pointers to the first.
void PresentationBuilder::Build(engine::World& world, GameController& controller, UIHolder& ui,
                                const ContentAssets& assets, const PresentationSettings& settings) {
    Builder(world, FlowParts::Of(controller), ui, assets, settings).Build();
}

}  // namespace velmora
