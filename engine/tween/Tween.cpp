// The tween engine's core.
//
// Sections of this file:
//   1. Slot table      allocation, lookup and deferred release of records
//   2. Tween handle    queries, control (Kill, Complete, Pause, Play), settings, callbacks
//   3. Manager         construction, operations by target, Update
//   4. Control         start-up, kill, complete, finish
//   5. Plain tweens    advancing through loops, writing the value
// Elsewhere: TweenSequence.cpp (building and playing sequences), TweenDrivers.cpp
// (the value drivers and the factories To, Punch, Shake, Jump, DelayedCall, Float),
// TweenImpl.h (the record and the manager's state), Ease.cpp (the curves).
//
// Time model: every record keeps the index of its current cycle (loopsDone) and
// the time within it (pos); a finished record sits at the last cycle's end. Time
// is advanced by adding the frame's delta, never by recomputing from a total, so
// for-ever loops keep their precision and an overshoot past a cycle's end carries
// into the next cycle.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenImpl.h"

namespace engine {

using tweening::Ctx;
using tweening::Invoke;
using tweening::NO_SLOT;
using tweening::Record;
using Impl = TweenManager::Impl;

// ---- 1. Slot table ---------------------------------------------------------

Record* Impl::Find(uint32_t slot, uint32_t generation) {
    if (slot >= used) return nullptr;
    Record& r = At(slot);
    return r.alive && r.generation == generation ? &r : nullptr;
}

const Record* Impl::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= used) return nullptr;
    const Record& r = At(slot);
    return r.alive && r.generation == generation ? &r : nullptr;
}

Record* Impl::Resolve(const Tween& t) {
    return t.manager ? t.manager->impl->Find(t.slot, t.generation) : nullptr;
}

uint32_t Impl::Allocate(bool sequence) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (used % PAGE == 0) pages.push_back(std::make_unique<Record[]>(PAGE));
        slot = used++;
    }
    Record& r = At(slot);
    r.alive = true;
    r.isSequence = sequence;
    r.createdStamp = stamp;
    if (sequence) {
        r.seq = std::make_unique<tweening::SeqData>();
        r.ease = Ease::Linear;  // a sequence's timeline is linear unless told otherwise
    }
    running.push_back(slot);
    ++live;
    return slot;
}

Tween Impl::MakeTween(uint32_t slot) {
    return Tween(&owner, slot, At(slot).generation);
}
Sequence Impl::MakeSequence(uint32_t slot) {
    return Sequence(&owner, slot, At(slot).generation);
}

void Impl::Flush() {
    // Releasing destroys captured state, whose destructors may call back in: keep
    // the manager busy meanwhile and go round until nothing is left.
    depth = 1;
    while (runningDirty || !pending.empty()) {
        if (runningDirty) {
            runningDirty = false;
            std::erase_if(running, [&](uint32_t s) {
                const Record& r = At(s);
                return !r.alive || r.parent != NO_SLOT;
            });
        }
        releasing.swap(pending);
        for (uint32_t s : releasing) {
            Record& r = At(s);
            Record old = std::move(r);
            r = Record{};
            r.generation = old.generation;
            freeSlots.push_back(s);
        }
        releasing.clear();
    }
    depth = 0;
}

// ---- 2. Tween handle -------------------------------------------------------

namespace {

// A record whose settings may still change: not started, not inside a sequence
// (placement settings) and not a sequence (value settings), as asked.
Record* Settable(const Tween& t, bool placement = false, bool valueOnly = false) {
    Record* r = Impl::Resolve(t);
    if (!r || r->started) return nullptr;
    if (placement && r->parent != NO_SLOT) return nullptr;
    if (valueOnly && r->isSequence) return nullptr;
    return r;
}

}  // namespace

bool Tween::IsActive() const {
    return Impl::Resolve(*this) != nullptr;
}

bool Tween::IsComplete() const {
    const Record* r = Impl::Resolve(*this);
    return r && r->complete;
}

bool Tween::IsPlaying() const {
    const Record* r = Impl::Resolve(*this);
    return r && r->playing && !r->complete;
}

void Tween::Kill(bool complete) {
    Record* r = Impl::Resolve(*this);
    if (!r || r->parent != NO_SLOT) return;
    TweenBusy busy(*manager->impl);
    if (complete) manager->impl->Complete(slot, true);
    if (Impl::Resolve(*this)) manager->impl->Kill(slot, true);
}

void Tween::Complete(bool withCallbacks) {
    Record* r = Impl::Resolve(*this);
    if (!r || r->parent != NO_SLOT) return;
    TweenBusy busy(*manager->impl);
    manager->impl->Complete(slot, withCallbacks);
}

void Tween::Pause() {
    Record* r = Impl::Resolve(*this);
    if (r && r->parent == NO_SLOT) r->playing = false;
}

void Tween::Play() {
    Record* r = Impl::Resolve(*this);
    if (r && r->parent == NO_SLOT) r->playing = true;
}

Tween& Tween::SetEase(Ease ease) {
    if (Record* r = Settable(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Record* r = Settable(*this, true)) r->delay = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Record* r = Settable(*this, true)) {
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Record* r = Settable(*this)) r->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Record* r = Settable(*this, false, true); r && r->relative != relative) {
        r->relative = relative;
        if (r->fromApplied) {  // From() already jumped: jump again with the new meaning
            TweenBusy busy(*manager->impl);
            r->driver->From(*r);
        }
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (Record* r = Settable(*this, false, true)) r->snapping = snapping;
    return *this;
}

Tween& Tween::SetBlendable(bool blendable) {
    if (Record* r = Settable(*this, false, true); r && r->blendable != blendable) {
        r->blendable = blendable;
        if (r->fromApplied) {
            TweenBusy busy(*manager->impl);
            r->driver->From(*r);
        }
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (Record* r = Impl::Resolve(*this)) r->target = target;
    return *this;
}

Tween& Tween::SetLink(const Object* owner) {
    if (Record* r = Impl::Resolve(*this)) {
        r->hasLink = owner != nullptr;
        r->link = owner ? owner->Id() : ObjectId{};
    }
    return *this;
}

Tween& Tween::From() {
    if (Record* r = Settable(*this, false, true); r && r->driver) {
        TweenBusy busy(*manager->impl);
        r->driver->From(*r);
        r->fromApplied = true;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Record* r = Impl::Resolve(*this)) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (Record* r = Impl::Resolve(*this)) r->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Record* r = Impl::Resolve(*this)) r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Record* r = Impl::Resolve(*this)) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (Record* r = Impl::Resolve(*this)) r->onKill = std::move(callback);
    return *this;
}

float Tween::Duration(bool includeLoops) const {
    const Record* r = Impl::Resolve(*this);
    if (!r) return 0.f;
    if (!includeLoops) return r->duration;
    return r->loops < 0 ? std::numeric_limits<float>::infinity() : r->duration * static_cast<float>(r->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const Record* r = Impl::Resolve(*this);
    if (!r) return 0.f;
    return includeLoops ? r->duration * static_cast<float>(r->loopsDone) + r->pos : r->pos;
}

int Tween::CompletedLoops() const {
    const Record* r = Impl::Resolve(*this);
    if (!r) return 0;
    return r->complete ? r->loops : r->loopsDone;
}

const void* Tween::Target() const {
    const Record* r = Impl::Resolve(*this);
    return r ? r->target : nullptr;
}

// ---- 3. Manager ------------------------------------------------------------

TweenManager::TweenManager(Random& random) : impl(new Impl(*this, random)) {}

TweenManager::~TweenManager() {
    // Nothing fires. Captured state may call back in while it is destroyed: by
    // then the table is empty and every handle reads as gone.
    auto pages = std::move(impl->pages);
    impl->used = 0;
    impl->running.clear();
    impl->pending.clear();
    impl->freeSlots.clear();
    impl->live = 0;
    ++impl->depth;
    pages.clear();
    delete impl;
}

Sequence TweenManager::CreateSequence() {
    return impl->MakeSequence(impl->Allocate(true));
}

int TweenManager::CompleteAll(const void* target, bool withCallbacks) {
    if (!target) return 0;
    TweenBusy busy(*impl);
    int count = 0;
    size_t n = impl->running.size();  // tweens made by the callbacks are left alone
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = impl->running[i];
        const Record& r = impl->At(s);
        if (!r.alive || r.parent != NO_SLOT || r.target != target || r.complete || r.loops < 0) continue;
        impl->Complete(s, withCallbacks);
        ++count;
    }
    return count;
}

int TweenManager::KillAll(const void* target, bool complete) {
    if (!target) return 0;
    TweenBusy busy(*impl);
    int count = 0;
    size_t n = impl->running.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = impl->running[i];
        Record& r = impl->At(s);
        if (!r.alive || r.parent != NO_SLOT || r.target != target) continue;
        uint32_t generation = r.generation;
        if (complete) impl->Complete(s, true);
        if (impl->Find(s, generation)) impl->Kill(s, true);
        ++count;
    }
    return count;
}

int TweenManager::KillEverything() {
    TweenBusy busy(*impl);
    int count = 0;
    size_t n = impl->running.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = impl->running[i];
        const Record& r = impl->At(s);
        if (!r.alive || r.parent != NO_SLOT) continue;
        impl->Kill(s, true);
        ++count;
    }
    return count;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    for (uint32_t s : impl->running) {
        const Record& r = impl->At(s);
        if (r.alive && r.parent == NO_SLOT && r.target == target) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    return impl->live;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    Impl& m = *impl;
    if (m.updating) return;  // called from a tween callback: the running Update covers it
    TweenBusy busy(m);
    m.updating = true;
    ++m.stamp;
    scaledDelta = std::max(0.f, scaledDelta);
    unscaledDelta = std::max(0.f, unscaledDelta);
    // Index, not iterator: callbacks may append (new tweens wait for the next Update
    // through their stamp) and killed records stay in place until the Flush.
    size_t n = m.running.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t s = m.running[i];
        Record& r = m.At(s);
        if (!r.alive || r.parent != NO_SLOT || !r.playing || r.complete || r.createdStamp == m.stamp)
            continue;
        if (r.hasLink && !Object::Resolve(r.link)) {
            m.Kill(s, false);  // its object is gone: silently, so nothing writes into it
            continue;
        }
        m.Step(s, r.ignoreTimeScale ? unscaledDelta : scaledDelta);
    }
    m.updating = false;
}

// ---- 4. Control ------------------------------------------------------------

void Impl::Step(uint32_t slot, float dt) {
    Record& r = At(slot);
    if (!r.delayDone) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay) return;
        dt = r.delayElapsed - r.delay;  // the overshoot past the delay counts
        r.delayDone = true;
    }
    if (!r.started) {
        Ctx ctx{slot, r.version, true};
        if (!Startup(slot, ctx)) return;
    } else if (dt <= 0.f) {
        return;  // time stands still: nothing moves, nothing fires
    }
    if (r.isSequence)
        AdvanceSequence(slot, dt);
    else
        AdvanceTween(slot, dt);
}

bool Impl::Startup(uint32_t slot, const Ctx& ctx) {
    Record& r = At(slot);
    r.started = true;
    r.delayDone = true;
    if (r.driver) {
        r.driver->Begin(r);
        if (Aborted(ctx)) return false;
    }
    if (ctx.callbacks && r.onStart) {
        Invoke(r, &Record::onStart);
        if (Aborted(ctx)) return false;
    }
    return true;
}

void Impl::Kill(uint32_t slot, bool fireOnKill) {
    Record& r = At(slot);
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    ++r.version;
    if (r.parent == NO_SLOT) {
        --live;
        runningDirty = true;
    }
    if (r.seq)
        for (const auto& item : r.seq->items)
            if (item.child != NO_SLOT) KillNested(item.child);
    pending.push_back(slot);
    if (fireOnKill && r.onKill) Invoke(r, &Record::onKill);
}

void Impl::KillNested(uint32_t slot) {
    Record& r = At(slot);
    if (!r.alive) return;
    r.alive = false;
    ++r.generation;
    ++r.version;
    if (r.seq)
        for (const auto& item : r.seq->items)
            if (item.child != NO_SLOT) KillNested(item.child);
    pending.push_back(slot);
}

void Impl::Complete(uint32_t slot, bool withCallbacks) {
    Record& r = At(slot);
    if (!r.alive || r.parent != NO_SLOT || r.complete || r.loops < 0) return;
    ++r.version;  // whatever was processing this record stops after its callback returns
    Ctx ctx{slot, r.version, withCallbacks};
    r.delayDone = true;
    if (!r.started && !Startup(slot, ctx)) return;
    if (r.isSequence) {
        if (!SeqGoto(slot, r.loops - 1, r.duration, ctx)) return;
    } else {
        r.loopsDone = r.loops - 1;
        r.pos = r.duration;
        ApplyTween(r);
        if (Aborted(ctx)) return;
    }
    if (withCallbacks && r.onUpdate) {
        Invoke(r, &Record::onUpdate);
        if (Aborted(ctx)) return;
    }
    Finish(slot, ctx);
}

bool Impl::Finish(uint32_t slot, const Ctx& ctx) {
    // An independent record's own on-complete fires even when cut short.
    Record& r = At(slot);
    r.complete = true;
    if (r.driver) {
        r.driver->Finished();
        if (Aborted(ctx)) return false;
    }
    if (r.onComplete) {
        Invoke(r, &Record::onComplete);
        if (Aborted(ctx)) return false;
    }
    if (r.autoKill) Kill(slot, true);
    return true;
}

// ---- 5. Plain tweens -------------------------------------------------------

void Impl::AdvanceTween(uint32_t slot, float dt) {
    Record& r = At(slot);
    Ctx ctx{slot, r.version, true};
    bool end = false;
    float dur = r.duration;
    if (dur <= 0.f) {
        r.pos = 0.f;
        if (r.loops >= 0) {
            r.loopsDone = r.loops - 1;
            end = true;
        }
    } else {
        float p = r.pos + dt;
        if (p >= dur) {
            // Skip whole cycles at once when a long delta meets a short cycle.
            if (p > 4.f * dur) {
                float whole = std::floor(p / dur) - 1.f;
                float limit = r.loops < 0 ? 1e9f : static_cast<float>(r.loops - 1 - r.loopsDone);
                whole = std::clamp(whole, 0.f, limit);
                r.loopsDone += static_cast<int>(whole);
                p -= whole * dur;
            }
            while (p >= dur) {
                if (r.loops >= 0 && r.loopsDone >= r.loops - 1) {
                    p = dur;
                    end = true;
                    break;
                }
                p -= dur;
                ++r.loopsDone;
            }
        }
        r.pos = std::max(0.f, p);
    }
    ApplyTween(r);
    if (Aborted(ctx)) return;
    if (r.onUpdate) {
        Invoke(r, &Record::onUpdate);
        if (Aborted(ctx)) return;
    }
    if (end) Finish(slot, ctx);
}

void Impl::ApplyTween(Record& r) {
    float tt = r.duration > 0.f ? r.pos / r.duration : 1.f;
    if (r.loopType == LoopType::Yoyo && (r.loopsDone & 1)) tt = 1.f - tt;
    int increments = r.loopType == LoopType::Incremental ? r.loopsDone : 0;
    r.driver->Apply(r, increments, tt);
}

}  // namespace engine
