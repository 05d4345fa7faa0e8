// Sequences: building the timeline, and playing it.
//
// Building: every item is placed on the timeline when it is added (Append at
// the current end, Prepend pushes everything later, Join at the start of the
// last item added, Insert at a time). A tween's delay moves its placement; it
// occupies duration x loops from there. Items stay sorted by start, ties in the
// order they were added, so one pass over the items is timeline order.
//
// Playing: the sequence's time goes through its loops and easing to a timeline
// position; moving the timeline from the cursor to that position drives every
// child it reaches (a child reads its start value when first reached) and fires
// the callbacks it passes. Restart loops rewind the children, last first, so
// chained moves of one value snap back to the first move's start.
#include <algorithm>

#include "engine/tween/TweenImpl.h"

namespace engine {

using tweening::Ctx;
using tweening::CURSOR_AFTER;
using tweening::CURSOR_BEFORE;
using tweening::Invoke;
using tweening::NO_SLOT;
using tweening::Record;
using tweening::SeqData;
using tweening::SeqItem;
using Impl = TweenManager::Impl;

// ---- building --------------------------------------------------------------

Record* Impl::Buildable(uint32_t slot, uint32_t generation) {
    Record* s = Find(slot, generation);
    return s && s->isSequence && !s->started && s->parent == NO_SLOT ? s : nullptr;
}

namespace {

void InsertSorted(SeqData& sd, SeqItem item) {
    auto at = std::upper_bound(sd.items.begin(), sd.items.end(), item.start,
                               [](float start, const SeqItem& i) { return start < i.start; });
    sd.items.insert(at, std::move(item));
}

}  // namespace

bool Impl::Place(uint32_t seqSlot, float at, Tween tween, bool prepend) {
    Record& s = At(seqSlot);
    Record* t = Resolve(tween);
    // Only a fresh, independent tween of this manager, and never the sequence itself.
    if (!t || tween.manager != &owner || t == &s || t->parent != NO_SLOT || t->started) return false;
    if (t->loops < 0) t->loops = 1;
    float full = t->duration * static_cast<float>(t->loops);
    if (prepend) {
        Shift(seqSlot, t->delay + full);
        at = 0.f;
    }
    SeqItem item;
    item.start = at + t->delay;
    item.length = full;
    item.child = tween.slot;
    s.seq->lastInsert = item.start;
    s.duration = std::max(s.duration, item.start + full);
    t->delay = 0.f;
    t->delayDone = true;
    t->parent = seqSlot;
    --live;
    runningDirty = true;
    InsertSorted(*s.seq, std::move(item));
    return true;
}

void Impl::PlaceCallback(uint32_t seqSlot, float at, std::function<void()> callback) {
    Record& s = At(seqSlot);
    SeqItem item;
    item.start = at;
    item.callback = std::move(callback);
    s.seq->lastInsert = at;
    s.duration = std::max(s.duration, at);
    InsertSorted(*s.seq, std::move(item));
}

void Impl::Shift(uint32_t seqSlot, float by) {
    Record& s = At(seqSlot);
    for (auto& item : s.seq->items)
        item.start += by;
    s.duration += by;
}

Sequence& Sequence::Append(Tween tween) {
    if (Record* s = manager ? manager->impl->Buildable(slot, generation) : nullptr)
        manager->impl->Place(slot, s->duration, tween, false);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    if (manager && manager->impl->Buildable(slot, generation)) manager->impl->Place(slot, 0.f, tween, true);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Record* s = manager ? manager->impl->Buildable(slot, generation) : nullptr)
        manager->impl->Place(slot, s->seq->lastInsert, tween, false);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, Tween tween) {
    if (manager && manager->impl->Buildable(slot, generation))
        manager->impl->Place(slot, std::max(0.f, atPosition), tween, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* s = manager ? manager->impl->Buildable(slot, generation) : nullptr) {
        s->seq->lastInsert = s->duration;
        s->duration += std::max(0.f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Record* s = manager ? manager->impl->Buildable(slot, generation) : nullptr) {
        manager->impl->Shift(slot, std::max(0.f, seconds));
        s->seq->lastInsert = 0.f;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (Record* s = manager ? manager->impl->Buildable(slot, generation) : nullptr)
        manager->impl->PlaceCallback(slot, s->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    if (manager && manager->impl->Buildable(slot, generation))
        manager->impl->PlaceCallback(slot, 0.f, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
    if (manager && manager->impl->Buildable(slot, generation))
        manager->impl->PlaceCallback(slot, std::max(0.f, atPosition), std::move(callback));
    return *this;
}

// ---- playing ---------------------------------------------------------------

void Impl::AdvanceSequence(uint32_t slot, float dt) {
    Record& r = At(slot);
    Ctx ctx{slot, r.version, true};
    float dur = r.duration;
    int loop = r.loopsDone;
    float p = r.pos;
    bool end = false;
    if (dur <= 0.f) {
        // Nothing but callbacks at 0: one cycle per update.
        if (r.loops < 0) {
            if (r.seq->cursorPos >= 0.f) ++loop;
        } else {
            loop = r.loops - 1;
            end = true;
        }
        p = 0.f;
    } else {
        p += dt;
        while (p >= dur) {
            if (r.loops >= 0 && loop >= r.loops - 1) {
                p = dur;
                end = true;
                break;
            }
            p -= dur;
            ++loop;
        }
    }
    if (!SeqGoto(slot, loop, p, ctx)) return;
    if (r.onUpdate) {
        Invoke(r, &Record::onUpdate);
        if (Aborted(ctx)) return;
    }
    if (end) Finish(slot, ctx);
}

bool Impl::SeqGoto(uint32_t slot, int loop, float pos, const Ctx& ctx) {
    Record& r = At(slot);
    bool yoyo = r.loopType == LoopType::Yoyo;
    while (r.loopsDone < loop) {
        if (!MoveCycle(slot, r.duration, ctx)) return false;
        ++r.loopsDone;
        r.pos = 0.f;
        if (!yoyo) {  // Restart (and Incremental, which sequences treat alike)
            Rewind(slot);
            if (Aborted(ctx)) return false;
        }
    }
    while (r.loopsDone > loop) {  // only when a parent plays this sequence backwards
        if (!MoveCycle(slot, 0.f, ctx)) return false;
        --r.loopsDone;
        r.pos = r.duration;
        if (!yoyo) {  // undo the rewind: the previous cycle ended with everything at its end
            r.seq->cursorPos = -1.f;
            r.seq->cursorIdx = CURSOR_AFTER;
            if (!MoveTimeline(slot, r.duration, Ctx{ctx.root, ctx.version, false})) return false;
        }
    }
    return MoveCycle(slot, pos, ctx);
}

bool Impl::MoveCycle(uint32_t slot, float pos, const Ctx& ctx) {
    Record& r = At(slot);
    float dur = r.duration;
    r.pos = pos;
    float timeline = 0.f;
    if (dur > 0.f) {
        bool mirrored = r.loopType == LoopType::Yoyo && (r.loopsDone & 1);
        if (r.ease == Ease::Linear) {
            timeline = mirrored ? dur - pos : pos;  // exact: no round trip through a fraction
        } else {
            float tt = pos / dur;
            timeline = dur * Evaluate(r.ease, mirrored ? 1.f - tt : tt);
        }
        timeline = std::clamp(timeline, 0.f, dur);
    }
    return MoveTimeline(slot, timeline, ctx);
}

namespace {

bool IsCallback(const SeqItem& item) {
    return item.child == NO_SLOT;
}

// The next callback the cursor passes moving forward to `target`, or -1.
int NextCallbackForward(const SeqData& sd, float target) {
    const auto& items = sd.items;
    auto from = std::lower_bound(items.begin(), items.end(), sd.cursorPos,
                                 [](const SeqItem& i, float pos) { return i.start < pos; });
    for (auto it = from; it != items.end() && it->start <= target; ++it) {
        int i = static_cast<int>(it - items.begin());
        if (IsCallback(*it) && (it->start > sd.cursorPos || i > sd.cursorIdx)) return i;
    }
    return -1;
}

// The next callback the cursor passes moving backward to `target`, or -1.
int NextCallbackBackward(const SeqData& sd, float target) {
    const auto& items = sd.items;
    auto to = std::upper_bound(items.begin(), items.end(), sd.cursorPos,
                               [](float pos, const SeqItem& i) { return pos < i.start; });
    for (auto it = to; it != items.begin();) {
        --it;
        if (it->start < target) break;
        int i = static_cast<int>(it - items.begin());
        if (IsCallback(*it) && (it->start < sd.cursorPos || i < sd.cursorIdx)) return i;
    }
    return -1;
}

}  // namespace

bool Impl::MoveTimeline(uint32_t slot, float target, const Ctx& ctx) {
    // The move stops at every callback it passes: the children are brought to
    // that time first, so a callback sees the world as it stands at its time.
    // Children added after the callback at the same time start after it fires.
    SeqData& sd = *At(slot).seq;  // fixed once started: no item moves while we walk them
    auto& items = sd.items;
    int n = static_cast<int>(items.size());
    bool midCallback = sd.cursorIdx != CURSOR_AFTER && sd.cursorIdx != CURSOR_BEFORE;

    if (target > sd.cursorPos || (target == sd.cursorPos && midCallback)) {
        if (sd.cursorIdx == CURSOR_BEFORE) sd.cursorIdx = CURSOR_AFTER;  // turned at this point
        for (;;) {
            int next = NextCallbackForward(sd, target);
            float stop = next >= 0 ? items[next].start : target;
            int limit = next >= 0 ? next : n;
            for (int i = 0; i < limit; ++i) {
                SeqItem& item = items[i];
                if (item.start > stop) break;
                if (IsCallback(item)) continue;
                float local = std::min(stop - item.start, item.length);
                if (local == item.local) continue;
                if (!GotoChild(item, local, ctx)) return false;
            }
            if (next < 0) break;
            sd.cursorPos = stop;
            sd.cursorIdx = next;
            if (ctx.callbacks && items[next].callback) {
                items[next].callback();
                if (Aborted(ctx)) return false;
            }
        }
        sd.cursorPos = target;
        sd.cursorIdx = CURSOR_AFTER;
    } else if (target < sd.cursorPos) {
        if (sd.cursorIdx == CURSOR_AFTER) sd.cursorIdx = CURSOR_BEFORE;
        for (;;) {
            int next = NextCallbackBackward(sd, target);
            float stop = next >= 0 ? items[next].start : target;
            for (int i = n - 1; i >= 0; --i) {
                SeqItem& item = items[i];
                if (IsCallback(item) || item.local < 0.f) continue;         // never reached: nothing to undo
                if (next >= 0 && i < next && item.start >= stop) continue;  // goes back after the callback
                float local = std::clamp(stop - item.start, 0.f, item.length);
                if (local == item.local) continue;
                if (!GotoChild(item, local, ctx)) return false;
            }
            if (next < 0) break;
            sd.cursorPos = stop;
            sd.cursorIdx = next;
            if (ctx.callbacks && items[next].callback) {
                items[next].callback();
                if (Aborted(ctx)) return false;
            }
        }
        sd.cursorPos = target;
        sd.cursorIdx = CURSOR_BEFORE;
    }
    return true;
}

bool Impl::GotoChild(SeqItem& item, float local, const Ctx& ctx) {
    uint32_t cs = item.child;
    Record& c = At(cs);
    item.local = local;
    if (!c.linkDead && c.hasLink && !Object::Resolve(c.link)) c.linkDead = true;
    if (c.linkDead) return true;  // its object is gone: it writes nothing more
    if (!c.started && !Startup(cs, ctx)) return false;

    bool atEnd = local >= item.length;
    int loop;
    float pos;
    if (atEnd || c.duration <= 0.f) {
        loop = c.loops - 1;
        pos = c.duration;
    } else {
        loop = std::min(static_cast<int>(local / c.duration), c.loops - 1);
        pos = std::clamp(local - static_cast<float>(loop) * c.duration, 0.f, c.duration);
    }
    if (c.isSequence) {
        if (!SeqGoto(cs, loop, pos, ctx)) return false;
    } else {
        c.loopsDone = loop;
        c.pos = pos;
        ApplyTween(c);
        if (Aborted(ctx)) return false;
    }
    if (ctx.callbacks && c.onUpdate) {
        Invoke(c, &Record::onUpdate);
        if (Aborted(ctx)) return false;
    }
    if (atEnd && !c.complete) {
        c.complete = true;
        if (ctx.callbacks) {
            if (c.driver) {
                c.driver->Finished();
                if (Aborted(ctx)) return false;
            }
            if (c.onComplete) {
                Invoke(c, &Record::onComplete);
                if (Aborted(ctx)) return false;
            }
        }
    } else if (!atEnd) {
        c.complete = false;
    }
    return true;
}

void Impl::Rewind(uint32_t slot) {
    // Silently, last item first: every child reached so far goes back to its start.
    SeqData& sd = *At(slot).seq;
    for (int i = static_cast<int>(sd.items.size()) - 1; i >= 0; --i) {
        SeqItem& item = sd.items[i];
        if (item.child == NO_SLOT || item.local < 0.f) continue;
        item.local = 0.f;
        Record& c = At(item.child);
        if (!c.linkDead && c.hasLink && !Object::Resolve(c.link)) c.linkDead = true;
        c.complete = false;
        c.loopsDone = 0;
        c.pos = 0.f;
        if (c.linkDead) continue;
        if (c.isSequence)
            Rewind(item.child);
        else
            ApplyTween(c);
    }
    sd.cursorPos = -1.f;
    sd.cursorIdx = CURSOR_AFTER;
}

}  // namespace engine
