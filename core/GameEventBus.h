#pragma once
// The typed publish/subscribe bus through which the profile, the waves, the
// crystal and the chests announce changes. Everything is synchronous: Trigger
// calls every listener of the record's type before it returns.
//
//   _eventBus->On(this, &GameController::OnGoldGained);   // void OnGoldGained(GoldGainedEvent&)
//   _eventBus->Trigger(GoldGainedEvent(amount));
//   _eventBus->Off(this, &GameController::OnGoldGained);
//
// Lists are keyed by the static type named at the call, never by the run-time
// type of the record. A listener is identified by (receiver, method): a second,
// separately built pair is equal to the first for Off. A receiver that is an
// engine::Object is tracked by its id, and skipped once it has been destroyed.
//
// A dispatch works on the list as it stood when Trigger began: listeners added
// or removed meanwhile take effect from the next Trigger of that type. Nested
// raises finish before the outer one goes on. An exception thrown by a listener
// ends that dispatch and reaches the raiser; the bus catches nothing.
#include <algorithm>
#include <concepts>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/IGameEvent.h"
#include "engine/scene/Object.h"

namespace velmora {

template <class T>
concept GameEvent = std::derived_from<T, IGameEvent> && !std::is_const_v<T> && !std::is_reference_v<T>;

class GameEventBus {
    struct ListBase {
        virtual ~ListBase() = default;
    };

public:
    template <class T>
    class ParametrizedEvent;

    GameEventBus() = default;
    GameEventBus(const GameEventBus&) = delete;
    GameEventBus& operator=(const GameEventBus&) = delete;

    // Appends receiver->method to T's list (no check for an earlier identical registration).
    template <GameEvent T, class R, std::derived_from<R> C>
    void On(C* receiver, void (R::*method)(T&)) {
        Obtain<T>().Add(MakeMethodListener<T, R>(receiver, method));
    }
    template <GameEvent T, class R, std::derived_from<R> C>
    void On(C* receiver, void (R::*method)(const T&)) {
        Obtain<T>().Add(MakeMethodListener<T, R>(receiver, method));
    }
    // As above, for a receiver that lives inside `lifetime` (a part a component
    // owns): skipped once that object has been destroyed. Off takes the same pair.
    template <GameEvent T, class R, std::derived_from<R> C>
    void On(C* receiver, void (R::*method)(T&), const engine::Object& lifetime) {
        auto listener = MakeMethodListener<T, R>(receiver, method);
        listener->Track(lifetime.Id());
        Obtain<T>().Add(std::move(listener));
    }
    // A plain callable, identified by its owner for Off<T>(owner). An owner that is
    // an engine::Object is tracked like a receiver.
    template <GameEvent T, class K, class F>
    requires std::invocable<F&, T&>
    void On(const K* owner, F&& callback) {
        using Listener = typename ParametrizedEvent<T>::template CallableListener<std::decay_t<F>>;
        auto listener = std::make_shared<Listener>(owner, std::forward<F>(callback));
        if constexpr (std::is_base_of_v<engine::Object, K>)
            listener->Track(owner ? owner->Id() : engine::ObjectId{});
        Obtain<T>().Add(std::move(listener));
    }

    // Removes every registration of receiver->method from T's list.
    template <GameEvent T, class R, std::derived_from<R> C>
    void Off(C* receiver, void (R::*method)(T&)) {
        RemoveMethod<T, R>(receiver, method);
    }
    template <GameEvent T, class R, std::derived_from<R> C>
    void Off(C* receiver, void (R::*method)(const T&)) {
        RemoveMethod<T, R>(receiver, method);
    }
    // Removes every callable registered for T under `owner`.
    template <GameEvent T, class K>
    void Off(const K* owner) {
        if (auto* list = Find<T>()) list->Remove(typename ParametrizedEvent<T>::CallableProbe(owner));
    }

    // Calls T's listeners in registration order with this record.
    template <GameEvent T>
    void Trigger(T& record) {
        if (auto* list = Find<T>()) list->Invoke(record);
    }
    template <GameEvent T>
    void Trigger(T&& record) {
        Trigger<T>(static_cast<T&>(record));
    }

    // T's list, or nullptr while nobody has ever called On<T>.
    template <GameEvent T>
    ParametrizedEvent<T>* Find() const {
        auto it = events.find(typeid(T));
        return it == events.end() ? nullptr : static_cast<ParametrizedEvent<T>*>(it->second.get());
    }
    // Number of event types that have a list.
    size_t ListCount() const { return events.size(); }

private:
    template <class T>
    ParametrizedEvent<T>& Obtain() {
        auto& slot = events[typeid(T)];
        if (!slot) slot = std::make_unique<ParametrizedEvent<T>>();
        return *static_cast<ParametrizedEvent<T>*>(slot.get());
    }

    template <class T, class R, class C, class M>
    static std::shared_ptr<typename ParametrizedEvent<T>::Listener> MakeMethodListener(C* receiver,
                                                                                       M method) {
        using Listener = typename ParametrizedEvent<T>::template MethodListener<R, M>;
        auto listener = std::make_shared<Listener>(static_cast<R*>(receiver), method);
        if constexpr (std::is_base_of_v<engine::Object, C>)
            listener->Track(receiver ? receiver->Id() : engine::ObjectId{});
        return listener;
    }

    template <class T, class R, class C, class M>
    void RemoveMethod(C* receiver, M method) {
        if (auto* list = Find<T>())
            list->Remove(typename ParametrizedEvent<T>::template MethodListener<R, M>(
                static_cast<R*>(receiver), method));
    }

    // Grows only: a list, once made, stays for the bus's life even when empty.
    std::unordered_map<std::type_index, std::unique_ptr<ListBase>> events;
};

// The ordered listeners of one event type.
template <class T>
class GameEventBus::ParametrizedEvent : public GameEventBus::ListBase {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void Invoke(T& record) const = 0;
        // Same receiver and method (or, for callables, the same owner).
        virtual bool SameAs(const Listener& other) const = 0;
        // False once a tracked receiver has been destroyed.
        bool IsAlive() const { return !tracked || engine::Object::Resolve(owner) != nullptr; }
        void Track(engine::ObjectId id) {
            owner = id;
            tracked = true;
        }

    private:
        engine::ObjectId owner;
        bool tracked = false;
    };

    template <class R, class M>
    class MethodListener final : public Listener {
    public:
        MethodListener(R* receiver, M method) : receiver(receiver), method(method) {}
        void Invoke(T& record) const override { (receiver->*method)(record); }
        bool SameAs(const Listener& other) const override {
            // Equality of pointers to virtual members is left to the compiler by the
            // language; g++ compares them as stored, which is what removal needs.
            auto* same = dynamic_cast<const MethodListener*>(&other);
            return same && same->receiver == receiver && same->method == method;
        }

    private:
        R* receiver;
        M method;
    };

    class CallableBase : public Listener {
    public:
        explicit CallableBase(const void* key) : key(key) {}
        bool SameAs(const Listener& other) const override {
            auto* same = dynamic_cast<const CallableBase*>(&other);
            return same && same->key == key;
        }

    private:
        const void* key;
    };

    template <class F>
    class CallableListener final : public CallableBase {
    public:
        template <class G>
        CallableListener(const void* key, G&& callback)
            : CallableBase(key), callback(std::forward<G>(callback)) {}
        void Invoke(T& record) const override { callback(record); }

    private:
        mutable F callback;
    };

    // Stands for "any callable of this owner" in Off.
    class CallableProbe final : public CallableBase {
    public:
        explicit CallableProbe(const void* key) : CallableBase(key) {}
        void Invoke(T&) const override {}
    };

    void Add(std::shared_ptr<const Listener> listener) { listeners.push_back(std::move(listener)); }

    // Removes every registration equal to `like`.
    void Remove(const Listener& like) {
        std::erase_if(listeners, [&](const auto& listener) { return listener->SameAs(like); });
    }

    void Invoke(T& record) {
        // Registrations of destroyed receivers would never run again: drop them.
        std::erase_if(listeners, [](const auto& listener) { return !listener->IsAlive(); });
        if (listeners.empty()) return;
        auto snapshot = listeners;
        for (const auto& listener : snapshot)
            if (listener->IsAlive()) listener->Invoke(record);
    }

    size_t Count() const { return listeners.size(); }

private:
    std::vector<std::shared_ptr<const Listener>> listeners;
};

}  // namespace velmora
