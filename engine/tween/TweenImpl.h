#pragma once
// Internal to engine/tween: the record behind every Tween handle, the drivers
// that write a tween's value, sequence items, and the manager's slot table.
//
// Records live in fixed-size pages so their addresses never move: a callback may
// create tweens (growing the table) while the manager still holds a reference to
// the record that called it. A killed record is only marked dead (its generation
// moves on at once, so handles read it as gone); its callbacks and driver are
// destroyed when the outermost manager call returns, never while one of them may
// still be running.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tweening {

constexpr uint32_t NO_SLOT = UINT32_MAX;
// Sequence cursor: every item at the cursor's time has been passed moving forward
// (AFTER) or moving backward (BEFORE). Any other value is the index of the
// callback being fired, so a callback that completes its own sequence resumes
// right after itself.
constexpr int CURSOR_AFTER = INT_MAX;
constexpr int CURSOR_BEFORE = INT_MIN;

struct Record;

// Writes the value of one tween. Cycle time tt is in [0, 1] after the yoyo mirror
// and before easing; `increments` is how many whole changes incremental loops add.
class Driver {
public:
    virtual ~Driver() = default;
    // Reads the start value (unless From() fixed it) and resolves the end.
    virtual void Begin(Record& r) = 0;
    virtual void Apply(Record& r, int increments, float tt) = 0;
    // From(): the target jumps to the given value, which becomes the start.
    virtual void From(Record&) {}
    // What a delayed call does when it is done (fired with on-complete).
    virtual void Finished() {}
};

struct SeqItem {
    float start = 0.f;         // on the sequence's timeline
    float length = 0.f;        // 0 for callbacks
    uint32_t child = NO_SLOT;  // NO_SLOT: a callback
    float local = -1.f;        // the child's time when last driven; < 0: never reached
    std::function<void()> callback;
};

struct SeqData {
    std::vector<SeqItem> items;  // by start time, ties in the order they were added
    float lastInsert = 0.f;      // where Join puts the next item
    float cursorPos = -1.f;      // timeline position reached; -1 = before everything
    int cursorIdx = CURSOR_AFTER;
};

struct Record {
    uint32_t generation = 1;
    uint32_t version = 0;  // bumped by Kill and Complete: stops processing under way
    uint32_t parent = NO_SLOT;
    uint32_t createdStamp = 0;

    bool alive = false;
    bool isSequence = false;
    bool playing = true;
    bool started = false;
    bool delayDone = false;
    bool complete = false;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool snapping = false;
    bool blendable = false;
    bool fromApplied = false;
    bool autoKill = true;
    bool hasLink = false;
    bool linkDead = false;  // nested: its linked object is gone, it writes nothing more

    Ease ease = DEFAULT_EASE;
    LoopType loopType = LoopType::Restart;
    int loops = 1;         // -1 = for ever
    int loopsDone = 0;     // index of the current cycle; loops - 1 once complete
    float duration = 0.f;  // one cycle; a sequence's timeline length
    float pos = 0.f;       // time within the current cycle
    float delay = 0.f;
    float delayElapsed = 0.f;

    const void* target = nullptr;
    ObjectId link;

    std::unique_ptr<Driver> driver;  // tweens
    std::unique_ptr<SeqData> seq;    // sequences

    std::function<void()> onStart, onUpdate, onComplete, onKill;
};

// Calls one of a record's callbacks from a local copy, so that the callback may
// replace itself (OnUpdate from inside on-update) without destroying the code
// that is running. Put back unless it was replaced meanwhile.
inline void Invoke(Record& r, std::function<void()> Record::*which) {
    std::function<void()> callback = std::move(r.*which);
    r.*which = nullptr;
    callback();
    if (!(r.*which)) r.*which = std::move(callback);
}

// What is being processed: processing stops as soon as a callback kills or
// completes the independent tween or sequence at the top.
struct Ctx {
    uint32_t root;
    uint32_t version;
    bool callbacks;
};

}  // namespace engine::tweening

namespace engine {

struct TweenManager::Impl {
    using Record = tweening::Record;
    using Ctx = tweening::Ctx;
    static constexpr uint32_t PAGE = 256;

    Impl(TweenManager& owner, Random& random) : owner(owner), random(random) {}

    TweenManager& owner;
    Random& random;
    std::vector<std::unique_ptr<Record[]>> pages;
    uint32_t used = 0;                // slots handed out so far
    std::vector<uint32_t> freeSlots;  // released, reusable
    std::vector<uint32_t> running;    // independent records, in creation order
    std::vector<uint32_t> pending;    // killed, to be released
    std::vector<uint32_t> releasing;  // the batch being released
    int depth = 0;                    // nesting of manager calls (callbacks may call back in)
    uint32_t stamp = 0;               // Update count: tweens made during an Update wait for the next
    int live = 0;                     // independent live records
    bool runningDirty = false;
    bool updating = false;

    Record& At(uint32_t slot) { return pages[slot / PAGE][slot % PAGE]; }
    const Record& At(uint32_t slot) const { return pages[slot / PAGE][slot % PAGE]; }
    static Record* Resolve(const Tween& t);
    Record* Find(uint32_t slot, uint32_t generation);
    const Record* Find(uint32_t slot, uint32_t generation) const;
    uint32_t Allocate(bool sequence);
    Tween MakeTween(uint32_t slot);
    Sequence MakeSequence(uint32_t slot);
    void Flush();

    bool Aborted(const Ctx& ctx) const {
        const Record& root = At(ctx.root);
        return !root.alive || root.version != ctx.version;
    }

    // Control (Tween.cpp).
    void Kill(uint32_t slot, bool fireOnKill);
    void KillNested(uint32_t slot);
    void Complete(uint32_t slot, bool withCallbacks);
    bool Startup(uint32_t slot, const Ctx& ctx);
    void Step(uint32_t slot, float dt);
    bool Finish(uint32_t slot, const Ctx& ctx);

    // Plain tweens (Tween.cpp).
    void AdvanceTween(uint32_t slot, float dt);
    void ApplyTween(Record& r);

    // Sequences (TweenSequence.cpp).
    void AdvanceSequence(uint32_t slot, float dt);
    bool SeqGoto(uint32_t slot, int loop, float pos, const Ctx& ctx);
    bool MoveCycle(uint32_t slot, float pos, const Ctx& ctx);
    bool MoveTimeline(uint32_t slot, float target, const Ctx& ctx);
    bool GotoChild(tweening::SeqItem& item, float local, const Ctx& ctx);
    void Rewind(uint32_t slot);
    bool Place(uint32_t seqSlot, float at, Tween tween, bool prepend);
    void PlaceCallback(uint32_t seqSlot, float at, std::function<void()> callback);
    void Shift(uint32_t seqSlot, float by);
    Record* Buildable(uint32_t slot, uint32_t generation);
};

// Keeps the manager "busy" for the length of a public call: whatever a callback
// kills meanwhile is released only when the outermost call returns.
struct TweenBusy {
    explicit TweenBusy(TweenManager::Impl& m) : m(m) { ++m.depth; }
    ~TweenBusy() {
        if (--m.depth == 0) m.Flush();
    }
    TweenBusy(const TweenBusy&) = delete;
    TweenBusy& operator=(const TweenBusy&) = delete;
    TweenManager::Impl& m;
};

}  // namespace engine
