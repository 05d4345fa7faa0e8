/*
 * Plays the real game with random input and fails when the save breaks a rule or the game gets
 * stuck. Run loops over single frames: it boots when needed, lets Act inject input, runs the
 * frame, then checks the save and looks for a soft lock. Act starts gestures and advances those
 * under way, which live in one list across frames. The frame count goes on over all boots, while
 * gestures and the quiet clock start afresh with each. Random choices come from one generator, so
 * an extra draw anywhere shifts the choices after it.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>

#include <glm/common.hpp>

#include "app/GameApp.h"
#include "enemies/Enemy.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/input/InputState.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/util/Log.h"
#include "flow/FlowParts.h"
#include "flow/UIHolder.h"
#include "loot/GameOverSummaryScript.h"
#include "loot/UIChest.h"

namespace velmora {

namespace {

// A control scaled below this many pixels a side is not there for a finger.
constexpr float MIN_CONTROL_SIZE = 2.f;
// Fingers the monkey uses (a phone takes more, the game needs two).
constexpr int FINGERS = 3;
// Presses land this far outside the screen too, as a finger sliding off the edge.
constexpr float OFF_SCREEN_MARGIN = 24.f;

// Builds the path from the object upwards, putting each parent's name in front, and the scene's
// last: Scene/Root/Child.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    if (const engine::Scene* scene = object.GetScene()) path = scene->Name() + "/" + path;
    return path;
}

// One of the three interfaces is enough.
bool HandlesPointer(const engine::Component& component) {
    return dynamic_cast<const engine::IPointerDownHandler*>(&component) ||
           dynamic_cast<const engine::IPointerUpHandler*>(&component) ||
           dynamic_cast<const engine::IPointerClickHandler*>(&component);
}

// The topmost raycast target at `point` among `graphics` (in draw order), as the interface picks it.
engine::GameObject* TopmostAt(const std::vector<engine::Graphic*>& graphics, glm::vec2 point) {
    // Graphics drawn later lie on top, so the search runs backwards and the first hit is the one a
    // finger would touch. The caller collects the list once and can then test many points against
    // it.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        engine::Graphic* graphic = *it;
        if (!graphic->RaycastTarget) continue;
        engine::RectTransform* rect = graphic->GetRect();
        if (!rect) continue;
        engine::Rect area = rect->ScreenRect();
        if (area.Size().x <= 0.f || area.Size().y <= 0.f) continue;
        if (area.Contains(point)) return &graphic->GetGameObject();
    }
    return nullptr;
}

// Walks the loaded scenes depth first with its own stack, a parent before its children. An
// inactive object hides everything below it. The order depends only on the scenes, which
// GameFingerprint needs: the same objects in another order would give another value.
template <class Visit>
void ForEachActive(engine::World& world, Visit visit) {
    std::vector<engine::GameObject*> stack;
    for (const auto& scene : world.GetScenes().LoadedScenes())
        for (engine::GameObject* root : scene->GetRootGameObjects())
            if (root->ActiveInHierarchy()) stack.push_back(root);
    while (!stack.empty()) {
        engine::GameObject* object = stack.back();
        stack.pop_back();
        visit(*object);
        engine::Transform& t = object->GetTransform();
        // Pushed from last to first, so that they are popped in sibling order.
        for (int i = t.ChildCount() - 1; i >= 0; --i) {
            engine::GameObject& child = t.GetChild(i)->GetGameObject();
            if (child.ActiveInHierarchy()) stack.push_back(&child);
        }
    }
}

// FNV-1a over the bytes of plain values.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    // Each step multiplies what came before, so the order of the bytes matters as well as their
    // values. Unsigned arithmetic wraps, which is wanted here.
    void Bytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
    void Number(int64_t n) { Bytes(&n, sizeof n); }
    // Quantised, so that rounding noise in a still value does not read as a change.
    void Float(float f, float step) { Number(static_cast<int64_t>(std::floor(f / step))); }
};

}  // namespace

// Lists every active object with a rectangle and an enabled pointer handler, whether or not it can
// be pressed. A control that cannot be pressed carries the reason in Why; a live one has an empty
// Why and a PressPoint that was tested.
std::vector<ScreenControl> ControlsOnScreen(engine::World& world) {
    std::vector<engine::Graphic*> graphics = world.GetUI().CollectGraphics();
    std::vector<ScreenControl> controls;
    const glm::vec2 screen(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()));
    ForEachActive(world, [&](engine::GameObject& object) {
        bool handles = false;
        // A disabled handler does not make the object a control.
        for (const auto& component : object.Components())
            if (component->IsActiveAndEnabled() && HandlesPointer(*component)) handles = true;
        auto* rect = object.GetComponent<engine::RectTransform>();
        if (!handles || !rect) return;
        ScreenControl control;
        control.Path = PathOf(object);
        engine::Rect area = rect->ScreenRect();
        control.Min = area.min;
        control.Max = area.max;
        auto* button = object.GetComponent<engine::Button>();
        // The cheap reasons are tested first; only a control that passes both is probed point by
        // point.
        if (button && !button->Interactable()) {
            control.Why = "not interactable";
        } else if (area.Size().x < MIN_CONTROL_SIZE || area.Size().y < MIN_CONTROL_SIZE) {
            control.Why = "too small";
        } else {
            // The centre, then around it: a control partly covered still takes a press elsewhere.
            glm::vec2 centre = area.Center(), quarter = area.Size() * 0.25f;
            control.Why = "off screen";
            // For a control of 100 by 40 centred on (200, 100) the points are (200, 100), (175,
            // 100), (225, 100), (200, 90) and (200, 110). The first that works ends the search.
            // Otherwise Why tells of the last point that was on the screen, and stays "off screen"
            // only when none was.
            for (glm::vec2 offset : {glm::vec2(0.f), glm::vec2(-quarter.x, 0.f), glm::vec2(quarter.x, 0.f),
                                     glm::vec2(0.f, -quarter.y), glm::vec2(0.f, quarter.y)}) {
                glm::vec2 point = glm::floor(centre + offset);
                if (point.x < 0.f || point.y < 0.f || point.x >= screen.x || point.y >= screen.y) continue;
                engine::GameObject* hit = TopmostAt(graphics, point);
                // A hit on a child, such as a button's label, counts too, because a press climbs
                // from the object hit to the nearest handler above it.
                if (hit && (hit == &object || hit->GetTransform().IsChildOf(object.GetTransform()))) {
                    control.Live = true;
                    control.Why.clear();
                    control.PressPoint = point;
                    break;
                }
                control.Why = hit ? "covered by " + PathOf(*hit) : "not a raycast target";
            }
        }
        controls.push_back(std::move(control));
    });
    return controls;
}

namespace {
bool AnyControlLive(engine::World& world) {
    std::vector<ScreenControl> controls = ControlsOnScreen(world);
    return std::any_of(controls.begin(), controls.end(), [](const ScreenControl& c) { return c.Live; });
}
}  // namespace

// A panel here is an active direct child of a screen canvas; what lies deeper is left out to keep
// the report short.
std::vector<std::string> PanelsOnScreen(engine::World& world) {
    std::vector<std::string> panels;
    for (engine::Canvas* canvas : world.GetUI().ScreenCanvases()) {
        engine::Transform& t = canvas->GetGameObject().GetTransform();
        for (int i = 0; i < t.ChildCount(); ++i) {
            engine::GameObject& child = t.GetChild(i)->GetGameObject();
            if (child.ActiveInHierarchy()) panels.push_back(PathOf(child));
        }
    }
    return panels;
}

// Reduces what the game shows to one number, so that two frames can be compared without keeping
// either. Interface objects give their identity, place, size, text and fill; other objects count
// only on the creature, enemy and projectile layers.
uint64_t GameFingerprint(engine::World& world) {
    static const int creature = engine::Layers::NameToLayer("Creature");
    static const int enemy = engine::Layers::NameToLayer("Enemy");
    static const int projectile = engine::Layers::NameToLayer("Projectile");
    Hasher hash;
    ForEachActive(world, [&](engine::GameObject& object) {
        if (auto* rect = object.GetComponent<engine::RectTransform>()) {
            hash.Number(object.Id().index);
            // A slot can be used again by a new object; the generation tells the two apart.
            hash.Number(object.Id().generation);
            glm::vec2 at = rect->AnchoredPosition();
            // With steps of half a pixel, 10.1 and 10.4 both fall into step 20, while 10.6 falls
            // into step 21.
            hash.Float(at.x, 0.5f);
            hash.Float(at.y, 0.5f);
            hash.Float(rect->SizeDelta.x, 0.5f);
            hash.Float(rect->SizeDelta.y, 0.5f);
            for (const auto& component : object.Components()) {
                // Most components draw nothing: one cast sorts them out.
                auto* graphic = dynamic_cast<const engine::Graphic*>(component.get());
                if (!graphic || !graphic->Enabled()) continue;
                if (auto* text = dynamic_cast<const engine::Text*>(graphic))
                    hash.Bytes(text->Value.data(), text->Value.size());
                else if (auto* image = dynamic_cast<const engine::Image*>(graphic))
                    hash.Float(image->FillAmount, 0.005f);
            }
            // An interface object is finished here, whatever its layer.
            return;
        }
        int layer = object.Layer();
        // Scenery is left out, so that something moving in the background does not pass for a game
        // that goes on.
        if (layer != creature && layer != enemy && layer != projectile) return;
        hash.Number(object.Id().index);
        glm::vec3 at = object.GetTransform().Position();
        hash.Float(at.x, 0.05f);
        hash.Float(at.y, 0.05f);
        hash.Float(at.z, 0.05f);
    });
    return hash.value;
}

// The parameter has been moved from by the time the other members are built, so they read
// this->settings. That needs settings to be declared before random and watch, since members are
// built in order of declaration.
Monkey::Monkey(MonkeySettings settings)
    : settings(std::move(settings)),
      random(this->settings.Seed),
      watch(this->settings.DataDirectory / engine::SqliteStore::FILE_NAME) {}

Monkey::~Monkey() {
    Shutdown();
}

// Closes the game that is running, then opens a new one on the same data directory, so progress
// saved earlier carries over. Returns false when the game does not boot or the watch finds a fault
// on opening the save.
bool Monkey::Boot(std::ostream& err) {
    // The old game has to let go of its store before a new one opens the same directory.
    Shutdown();
    ++boots;
    // Each boot plays its own random game, as a person starting the program again would,
    // with the development keys off as players have them.
    GameAppSettings appSettings{.Seed = settings.Seed * 1000003ull + static_cast<uint64_t>(boots),
                                .DevelopmentKeys = false};
    backend = std::make_unique<engine::HeadlessBackend>(appSettings.FrameTime);
    app =
        std::make_unique<GameApp>(appSettings, std::make_unique<engine::SqliteStore>(settings.DataDirectory));
    if (!app->Boot()) {
        err << "monkey: the game did not boot (boot " << boots << ", frame " << frame << ")\n";
        return false;
    }
    if (settings.AfterBoot) settings.AfterBoot(*app);
    if (auto fault = watch.Open()) {
        err << "monkey: " << *fault << " (boot " << boots << ", frame " << frame << ", seed " << settings.Seed
            << ")\n";
        return false;
    }
    long shortest = settings.MinFramesBetweenReboots;
    // Guards against settings whose maximum lies below their minimum.
    long longest = std::max(shortest, settings.MaxFramesBetweenReboots);
    // With limits of 600 and 3000 and a long boot of 20000, an ordinary boot lasts between 600 and
    // 3000 frames and a long one between 3000 and 20000.
    if (Chance() < settings.LongBootChance) {
        shortest = longest;
        longest = std::max(longest, settings.LongBootFrames);
    }
    long span = Between(static_cast<int>(shortest), static_cast<int>(longest));
    // An absolute frame number, because the count does not restart with the game.
    nextReboot = frame + span;
    // The time spent quiet in the old game must not count against the new one.
    quietSince = frame;
    lastFingerprint = 0;
    idleUntil = 0;
    return true;
}

// Gestures half done belong to the old game's input; carried over, they would send releases for
// presses the new game never saw. Calling this with no game running does nothing.
void Monkey::Shutdown() {
    gestures.clear();
    app.reset();
    backend.reset();
}

// On a screen 1280 wide x runs from -24 to 1304, so some presses miss the screen altogether.
glm::vec2 Monkey::AnyPoint() {
    engine::World& world = app->World();
    std::uniform_real_distribution<float> x(-OFF_SCREEN_MARGIN, world.ScreenWidth() + OFF_SCREEN_MARGIN);
    std::uniform_real_distribution<float> y(-OFF_SCREEN_MARGIN, world.ScreenHeight() + OFF_SCREEN_MARGIN);
    return glm::floor(glm::vec2(x(random), y(random)));
}

// Picks one living enemy at random from those in front of the camera and on the screen. Whether a
// control covers it is not tested, so the press may land on the interface, as a player's can.
std::optional<glm::vec2> Monkey::EnemyPoint() {
    engine::World& world = app->World();
    engine::Camera* camera = engine::Camera::Main(world);
    if (!camera) return std::nullopt;
    std::vector<glm::vec2> points;
    const glm::vec2 screen(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()));
    ForEachActive(world, [&](engine::GameObject& object) {
        Enemy* enemy = object.GetComponent<Enemy>();
        if (!enemy || enemy->Dead) return;
        // Its body, a little above its feet.
        glm::vec3 pixel =
            camera->WorldToScreenPoint(object.GetTransform().Position() + glm::vec3(0.f, 1.f, 0.f));
        if (pixel.z > 0.f && pixel.x >= 0.f && pixel.y >= 0.f && pixel.x < screen.x && pixel.y < screen.y)
            points.push_back(glm::floor(glm::vec2(pixel)));
    });
    if (points.empty()) return std::nullopt;
    return points[static_cast<size_t>(Between(0, static_cast<int>(points.size()) - 1))];
}

namespace {
GameOverSummaryScript* SummaryOf(engine::World& world) {
    UIHolder* ui = FlowParts::Find(world).UI.Get();
    return ui ? ui->GameOverSummaryScript.Get() : nullptr;
}
}  // namespace

// Chests are objects in space seen by a camera of their own, so their pixels come from that
// camera. There is no point to offer until the summary accepts clicks on them.
std::optional<glm::vec2> Monkey::ChestPoint() {
    engine::World& world = app->World();
    GameOverSummaryScript* summary = SummaryOf(world);
    if (!summary || !summary->CanClickChests() || !summary->UI3DCamera || !summary->ChestHolder3D)
        return std::nullopt;
    std::vector<glm::vec2> points;
    const glm::vec2 screen(static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight()));
    for (UIChest* chest : summary->ChestHolder3D->GetComponentsInChildren<UIChest>()) {
        glm::vec3 pixel = summary->UI3DCamera->WorldToScreenPoint(chest->GetTransform().Position());
        if (pixel.z > 0.f && pixel.x >= 0.f && pixel.y >= 0.f && pixel.x < screen.x && pixel.y < screen.y)
            points.push_back(glm::floor(glm::vec2(pixel)));
    }
    if (points.empty()) return std::nullopt;
    return points[static_cast<size_t>(Between(0, static_cast<int>(points.size()) - 1))];
}

void Monkey::CountOpenedChest() {
    GameOverSummaryScript* summary = SummaryOf(app->World());
    UIChest* chest = summary ? summary->SelectedChest.Get() : nullptr;
    // The chosen chest stays selected for many frames; remembering its identity counts it once.
    if (!chest || chest->Id() == lastOpenedChest) return;
    lastOpenedChest = chest->Id();
    ++tally.ChestsOpened;
}

// Chooses where a press or the end of a drag goes. With a chest to click it takes that in 60% of
// cases; otherwise, with an enemy in view, the enemy in 70%. What remains is split by one roll:
// 20% anywhere, 50% a live control, 30% any listed control. With enemies but no chest that makes
// 70% enemy, 6% anywhere, 15% live and 9% any listed.
glm::vec2 Monkey::PickPoint() {
    if (std::optional<glm::vec2> chest = ChestPoint())
        if (Chance() < 0.6) return *chest;
    // Mostly at an enemy when there are any, as a player aims, so that stages are won as well as lost.
    if (Chance() < 0.7)
        if (std::optional<glm::vec2> enemy = EnemyPoint()) return *enemy;
    double roll = Chance();
    if (roll < 0.2) return AnyPoint();
    std::vector<ScreenControl> controls = ControlsOnScreen(app->World());
    // Both lists point into controls, which must stay unchanged while they are used.
    std::vector<const ScreenControl*> live, any;
    for (const ScreenControl& c : controls) {
        any.push_back(&c);
        if (c.Live) live.push_back(&c);
    }
    // Mostly a control a person could press; sometimes one that is hidden, covered or off.
    const std::vector<const ScreenControl*>& pool = roll < 0.7 && !live.empty() ? live : any;
    if (pool.empty()) return AnyPoint();
    const ScreenControl& control = *pool[static_cast<size_t>(Between(0, static_cast<int>(pool.size()) - 1))];
    // Half the presses on a live control use the point known to work; the rest land anywhere in
    // its rectangle, where something else may cover it.
    if (control.Live && Chance() < 0.5) return control.PressPoint;
    // The distribution requires its upper bound not to lie below the lower, hence the max.
    std::uniform_real_distribution<float> x(control.Min.x, std::max(control.Min.x, control.Max.x));
    std::uniform_real_distribution<float> y(control.Min.y, std::max(control.Min.y, control.Max.y));
    return glm::floor(glm::vec2(x(random), y(random)));
}

// Repeats still waiting their turn hold the finger too, so no second gesture can begin on it in
// between.
bool Monkey::FingerFree(int finger) const {
    return std::none_of(gestures.begin(), gestures.end(),
                        [&](const Gesture& g) { return !g.mouse && g.finger == finger; });
}

// For a mouse gesture the finger field holds the button number, so button 1 and finger 1 do not
// block each other.
bool Monkey::MouseFree(int button) const {
    return std::none_of(gestures.begin(), gestures.end(),
                        [&](const Gesture& g) { return g.mouse && g.finger == button; });
}

// Sorts a press by what it meets: a live control, a button that takes none, or nothing that
// handles pointers. Names are counted without their path, so controls of the same name share one
// count.
void Monkey::CountPress(glm::vec2 point) {
    engine::GameObject* hit = app->World().GetUI().Raycast(point);
    // The press goes to the first object up from the hit that handles pointers.
    for (engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        engine::GameObject& object = t->GetGameObject();
        bool handles = false;
        for (const auto& component : object.Components())
            if (component->IsActiveAndEnabled() && HandlesPointer(*component)) handles = true;
        if (!handles) continue;
        auto* button = object.GetComponent<engine::Button>();
        if (button && !button->Interactable()) {
            ++tally.PressesOnDeadControls;
        } else {
            ++tally.PressesOnLiveControls;
            ++tally.ControlsPressed[object.Name()];
        }
        // The first handler takes the press; those above it are not counted.
        return;
    }
    ++tally.PressesOffControls;
}

// Adds one gesture, or a row of quick taps, to the list; StepGestures carries it out. When the
// chosen button or finger is busy, nothing starts this time. The kind is drawn as 45% tap, 20%
// hold, 25% drag and 10% fast repeats.
void Monkey::StartGesture() {
    Gesture g;
    // The draw is made in every mode, so that a seed's other choices stay the same.
    bool mouse = Chance() < 0.5;
    if (settings.Input != InputModeEnum::Mixed) mouse = settings.Input == InputModeEnum::Mouse;
    if (mouse) {
        g.mouse = true;
        g.finger = Chance() < 0.9 ? 0 : Between(1, 2);  // mostly the left button
        if (!MouseFree(g.finger)) return;
    } else {
        g.finger = Between(0, FINGERS - 1);
        if (!FingerFree(g.finger)) return;
    }
    g.from = g.to = PickPoint();
    double kind = Chance();
    if (kind < 0.45) {
        g.length = Between(0, 2);  // a tap; 0 presses and lets go within one frame
    } else if (kind < 0.65) {
        g.length = Between(3, 150);  // a hold
    } else if (kind < 0.9) {
        g.length = Between(2, 90);  // a drag, to a control or anywhere
        g.to = PickPoint();
    } else {
        // Very fast repeats: taps on one spot, one per frame.
        int taps = Between(3, 12);
        // A negative age is a delay in frames: three taps get ages 0, -1 and -2 and so act in
        // three frames running.
        for (int i = 0; i < taps; ++i) {
            Gesture tap = g;
            tap.length = 0;
            tap.age = -i;
            gestures.push_back(tap);
        }
        // Returns before the tallies below, so a row counts once as a fast repeat and not as taps;
        // each of its presses is still counted when it lands.
        ++tally.FastRepeats;
        return;
    }
    g.releaseElsewhere = Chance() < 0.1;
    // Only a touch can be cancelled, and only for a touch is this chance drawn.
    g.cancel = !g.mouse && Chance() < 0.05;
    ++(kind < 0.45 ? tally.Taps : kind < 0.65 ? tally.Holds : tally.Drags);
    ++(g.mouse ? tally.MouseGestures : tally.TouchGestures);
    tally.ReleasesElsewhere += g.releaseElsewhere;
    tally.Cancels += g.cancel;
    gestures.push_back(g);
}

// Injects this frame's share of every gesture under way, drops the finished ones and makes the
// rest one frame older. Presses, moves and releases are chosen by age, so a gesture needs no other
// state.
void Monkey::StepGestures() {
    engine::InputState& input = app->World().GetInput();
    // One mouse button and one finger each act once a frame; later repeats wait their turn.
    for (Gesture& g : gestures) {
        if (g.age < 0) continue;
        auto button = static_cast<engine::MouseButton>(g.finger);
        // A drag from x 100 to 200 with length 4 stands at 125 at age 1, 150 at age 2, and lets go
        // at 200 at age 4. A tap of length 0 takes 1 directly, which avoids dividing by zero.
        float t =
            g.length > 0 ? std::min(1.f, static_cast<float>(g.age) / static_cast<float>(g.length)) : 1.f;
        glm::vec2 at = glm::floor(g.from + (g.to - g.from) * t);
        if (g.age == 0) {
            CountPress(g.from);
            if (g.mouse) {
                input.InjectMouseMove(g.from);
                input.InjectMouseButton(button, true, g.from);
            } else {
                input.InjectTouch(g.finger, engine::TouchPhase::Began, g.from);
            }
        }
        // Strictly between press and release, which bring their own positions.
        if (g.age > 0 && g.age < g.length) {
            if (g.mouse)
                input.InjectMouseMove(at);
            else
                input.InjectTouch(g.finger,
                                  g.to == g.from ? engine::TouchPhase::Stationary : engine::TouchPhase::Moved,
                                  at);
        }
        // Not an else: a tap of length 0 gets here in the same step as its press.
        if (g.age >= g.length) {
            glm::vec2 release = g.releaseElsewhere ? AnyPoint() : at;
            if (g.mouse) {
                input.InjectMouseMove(release);
                input.InjectMouseButton(button, false, release);
            } else {
                input.InjectTouch(
                    g.finger, g.cancel ? engine::TouchPhase::Canceled : engine::TouchPhase::Ended, release);
            }
        }
    }
    // Counts pointers that stay down after this step, fingers and mouse buttons alike; those
    // released just now are left out.
    int down = static_cast<int>(std::count_if(
        gestures.begin(), gestures.end(), [](const Gesture& g) { return g.age >= 0 && g.age < g.length; }));
    if (down >= 2) ++tally.TwoFingerFrames;
    // Erased before the ages go up, so a gesture leaves in the very step that released it.
    std::erase_if(gestures, [](const Gesture& g) { return g.age >= g.length; });
    for (Gesture& g : gestures)
        ++g.age;
}

void Monkey::Act() {
    engine::InputState& input = app->World().GetInput();
    // Idling only holds back new gestures; turns, focus changes and gestures under way go on.
    if (frame >= idleUntil) {
        // Without a gesture one starts in about every 7th frame; with one under way only in every
        // 50th, which is how two pointers come to be down together.
        if (gestures.empty() ? Chance() < 0.15 : Chance() < 0.02) StartGesture();
        // Now and then the player puts the phone down for a while.
        if (gestures.empty() && Chance() < 0.002) {
            // 60 to 1800 frames are 1 to 30 game seconds at 1/60 s a frame.
            idleUntil = frame + Between(60, 1800);
            ++tally.Idles;
        }
    }
    // The phone turns in the hand, the game goes to the background and comes back.
    if (Chance() < 0.01) {
        std::uniform_real_distribution<float> rate(-2.f, 2.f);
        input.InjectGyro(Chance() < 0.5, glm::vec3(rate(random), rate(random), rate(random)));
        ++tally.GyroTurns;
    }
    // About once in 2000 frames. It flips the present state, so a game that lost the focus stays
    // without it until the next flip.
    if (Chance() < 0.0005) {
        input.InjectFocus(!input.HasFocus());
        ++tally.FocusChanges;
    }
    StepGestures();
}

// Describes the screen at the moment of a fault: the open panels, each control with its reason for
// not being live, and the boot and seed to find the run again.
std::string Monkey::ScreenReport() {
    std::ostringstream report;
    engine::World& world = app->World();
    report << "  panels on screen:\n";
    for (const std::string& panel : PanelsOnScreen(world))
        report << "    " << panel << "\n";
    report << "  controls:\n";
    for (const ScreenControl& c : ControlsOnScreen(world))
        report << "    " << c.Path << " (" << c.Min.x << "," << c.Min.y << " to " << c.Max.x << "," << c.Max.y
               << "): " << (c.Live ? "live" : c.Why) << "\n";
    report << "  time scale " << world.GetTime().TimeScale() << ", boot " << boots << ", seed "
           << settings.Seed << "\n";
    return report.str();
}

// Reports a soft lock when the picture and the saved numbers have stood still and no control was
// live for StuckSeconds. A change or a live control restarts the clock, so only an unbroken quiet
// spell counts.
std::optional<std::string> Monkey::CheckStuck() {
    engine::World& world = app->World();
    // What the game shows and simulates, and what it has saved.
    uint64_t fingerprint = GameFingerprint(world);
    // Mixing in the saved numbers lets progress that is not visible on the screen count as a
    // change.
    for (const auto& [key, value] : watch.Current().Numbers)
        fingerprint =
            (fingerprint ^ std::hash<std::string>{}(key) ^ static_cast<uint64_t>(value)) * 1099511628211ull;
    bool changed = fingerprint != lastFingerprint;
    lastFingerprint = fingerprint;
    // Only a still game needs the (dearer) look at its controls.
    if (changed || AnyControlLive(world)) {
        quietSince = frame;
        return std::nullopt;
    }
    // Measured in game time: 600 quiet frames at 1/60 s make 10 seconds.
    double quiet = static_cast<double>(frame - quietSince) * app->Settings().FrameTime;
    if (quiet < settings.StuckSeconds) return std::nullopt;
    std::ostringstream fault;
    fault << "soft lock: for " << quiet << " game seconds no control was live and nothing changed\n"
          << ScreenReport();
    return fault.str();
}

// Returns 0 when all frames ran without a fault and 1 at the first fault, ready to serve as an
// exit code.
int Monkey::Run(std::ostream& out, std::ostream& err) {
    // The cause goes to err with the frame and seed that lead back to it; out gets one closing
    // line.
    auto fail = [&](const std::string& what) {
        err << "monkey: frame " << frame << " of seed " << settings.Seed << ": " << what << "\n";
        out << "monkey: FAILED after " << frame << " frames, " << boots << " boots, seed " << settings.Seed
            << "\n";
        return 1;
    };
    while (frame < settings.Frames) {
        // The first pass has no game yet, so it boots here as well.
        if (!app || frame >= nextReboot) {
            if (!Boot(err)) return fail("boot failed");
        }
        // Input goes in before the frame that is to read it.
        Act();
        long ran = app->RunFrames(*backend, 1);
        // A frame the game refused to run is not counted.
        if (ran == 1) ++frame;
        CountOpenedChest();
        if (settings.AfterFrame) settings.AfterFrame(*app, frame);
        if (auto fault = watch.Check()) return fail(*fault);
        if (auto fault = CheckStuck()) return fail(*fault);
        // The player left the game (or the game closed itself): start it again.
        if (ran == 0 || app->World().GetPlatform().QuitRequested()) {
            ++quits;
            // Makes the reboot due at the top of the next pass, which also ends this game's
            // gestures.
            nextReboot = frame;
        }
    }
    const ProfileProgress& p = watch.Progress();
    out << "monkey: " << frame << " frames, seed " << settings.Seed << ", " << boots
        << (boots == 1 ? " boot (" : " boots (") << quits << " after the game quit), stages won "
        << p.StagesWon << ", levels bought " << p.LevelsBought << ", gold spent " << p.GoldSpent
        << ", chests opened " << tally.ChestsOpened << ", bonuses combined " << p.BonusesCombined
        << ", skins claimed " << p.SkinsClaimed << ", skins selected " << p.SkinsSelected << ": ok\n";
    const MonkeyInputTally& t = tally;
    out << "monkey input: " << t.Taps << " taps, " << t.Holds << " holds, " << t.Drags << " drags, "
        << t.FastRepeats << " fast repeats; " << t.MouseGestures << " gestures with the mouse, "
        << t.TouchGestures << " by touch; " << t.TwoFingerFrames << " frames with two pointers down, "
        << t.ReleasesElsewhere << " releases elsewhere, " << t.Cancels << " cancelled touches, " << t.Idles
        << " idle spells, " << t.GyroTurns << " gyroscope turns, " << t.FocusChanges
        << " focus changes; presses: " << t.PressesOnLiveControls << " on live controls, "
        << t.PressesOnDeadControls << " on controls that take none, " << t.PressesOffControls
        << " off any control\n";
    out << "monkey controls pressed:";
    // One entry for each control name that took a press while live.
    for (const auto& [name, count] : t.ControlsPressed)
        out << " " << name << "=" << count;
    out << "\n";
    return 0;
}

}  // namespace velmora
