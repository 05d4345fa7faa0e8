/*
 * Pins down how the event bus stores listeners and delivers events. On appends a listener to the
 * list for one event type, Trigger walks that list in order with one shared record, and Off
 * removes by receiver and method or by owner. The harder cases are changes made while a dispatch
 * is running, raises nested inside a listener, exceptions, and receivers destroyed without
 * unsubscribing. Most checks compare a log of strings, so both the order and the number of calls
 * count.
 */
#include "core/GameEventBus.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/scene/Object.h"

namespace velmora {
namespace {

// Records every call as "<name>:<amount>".
struct Recorder {
    // Points at a log outside the recorder, so several recorders can write to one list and their
    // relative order shows.
    std::vector<std::string>* calls;
    std::string name;
    void OnGold(GoldGainedEvent& e) { calls->push_back(name + ":" + std::to_string(e.Amount)); }
    void OnGoldConst(const GoldGainedEvent& e) { calls->push_back(name + "(c):" + std::to_string(e.Amount)); }
    void OnSpent(GoldSpentEvent& e) { calls->push_back(name + " spent:" + std::to_string(e.Amount)); }
};

// A receiver that can be destroyed, as scene components are.
struct ObjectReceiver : engine::Object {
    int calls = 0;
    void OnGold(GoldGainedEvent&) { ++calls; }
};

// Counts into a variable outside itself, so the number can still be read after the receiver is
// destroyed.
struct CountingReceiver : engine::Object {
    explicit CountingReceiver(int& counter) : counter(&counter) {}
    int* counter;
    void OnGold(GoldGainedEvent&) { ++*counter; }
};

// A pair of related event types, used to show that inheritance does not carry an event from one
// list to the other.
struct BaseEvent : IGameEvent {
    int Value = 0;
};
struct DerivedEvent : BaseEvent {};

class GameEventBusTest : public ::testing::Test {
protected:
    GameEventBus bus;
    std::vector<std::string> calls;
    Recorder a{&calls, "a"};
    Recorder b{&calls, "b"};
};

TEST_F(GameEventBusTest, TriggerWithoutListenersDoesNothingAndMakesNoList) {
    bus.Trigger(GoldGainedEvent(5));
    // Find gives null until a listener has been added for the type; triggering does not create the
    // list.
    EXPECT_EQ(bus.Find<GoldGainedEvent>(), nullptr);
    EXPECT_EQ(bus.ListCount(), 0u);

    // Off on a type that never had a list is silent too, and makes none.
    bus.Off(&a, &Recorder::OnGold);
    EXPECT_EQ(bus.ListCount(), 0u);
}

TEST_F(GameEventBusTest, CallsListenersInOrderAndTheEmptiedListStays) {
    bus.On(&a, &Recorder::OnGold);
    bus.On(&b, &Recorder::OnGold);
    // A method taking a const reference joins the same list as one taking a mutable reference,
    // which is why the final ListCount is 1.
    bus.On(&a, &Recorder::OnGoldConst);
    bus.Trigger(GoldGainedEvent(3));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3", "a(c):3"}));

    bus.Off(&a, &Recorder::OnGold);
    bus.Off(&b, &Recorder::OnGold);
    bus.Off(&a, &Recorder::OnGoldConst);
    calls.clear();
    bus.Trigger(GoldGainedEvent(4));
    EXPECT_TRUE(calls.empty());
    // Tells an empty list from a missing one: after the last Off the list still exists with a
    // count of zero.
    ASSERT_NE(bus.Find<GoldGainedEvent>(), nullptr);
    EXPECT_EQ(bus.Find<GoldGainedEvent>()->Count(), 0u);
    EXPECT_EQ(bus.ListCount(), 1u);
}

TEST_F(GameEventBusTest, IdentityIsReceiverAndMethod) {
    // Registered twice: runs twice; one Off, built afresh, removes both.
    bus.On(&a, &Recorder::OnGold);
    bus.On(&b, &Recorder::OnGold);
    bus.On(&a, &Recorder::OnGold);
    bus.Trigger(GoldGainedEvent(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // The method pointer and object pointer are built anew, so removal has to compare what they
    // point to and cannot rely on a handle kept from On.
    void (Recorder::*method)(GoldGainedEvent&) = &Recorder::OnGold;
    Recorder* sameObject = &a;
    bus.Off(sameObject, method);
    calls.clear();
    bus.Trigger(GoldGainedEvent(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2"}));

    // Same object, other method: not the same listener. Not registered: no effect.
    bus.On(&a, &Recorder::OnGold);
    bus.Off(&a, &Recorder::OnGoldConst);
    Recorder stranger{&calls, "x"};
    bus.Off(&stranger, &Recorder::OnGold);
    calls.clear();
    bus.Trigger(GoldGainedEvent(3));
    // Now b comes first: the earlier Off took away both of a's places, and the later On appended a
    // at the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:3", "a:3"}));
}

TEST_F(GameEventBusTest, ListenersShareOneMutableRecord) {
    std::vector<int> seen;
    // Only the address of this variable matters. A lambda cannot be compared with another, so the
    // owner is the key by which it is removed later.
    int owner = 0;
    bus.On<ChestOpenedEvent>(&owner, [&](ChestOpenedEvent& e) {
        seen.push_back(static_cast<int>(e.DropType));
        e.DropType = ChestDropTypeEnum::Mana;
    });
    bus.On<ChestOpenedEvent>(&owner,
                             [&](ChestOpenedEvent& e) { seen.push_back(static_cast<int>(e.DropType)); });
    ChestOpenedEvent record;
    record.DropType = ChestDropTypeEnum::SkinCard;
    bus.Trigger(record);
    // The first listener sees SkinCard (1) and writes Mana (2), which the second then sees. The
    // record is passed as a variable, so the caller can read the final value too.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(record.DropType, ChestDropTypeEnum::Mana);

    // The callables go by their owner.
    bus.Off<ChestOpenedEvent>(&owner);
    seen.clear();
    bus.Trigger(ChestOpenedEvent());
    EXPECT_TRUE(seen.empty());
}

TEST_F(GameEventBusTest, ChangesDuringADispatchTakeEffectFromTheNextTrigger) {
    struct SelfRemover {
        GameEventBus* bus;
        std::vector<std::string>* calls;
        Recorder* late;
        void OnGold(GoldGainedEvent& e) {
            calls->push_back("remover:" + std::to_string(e.Amount));
            bus->Off(this, &SelfRemover::OnGold);
            bus->Off(late, &Recorder::OnGold);      // registered after us: still runs this time
            bus->On(late, &Recorder::OnGoldConst);  // added now: not in this dispatch
        }
    };
    // Registered ahead of b, so b is still waiting for its turn when the remover takes it off the
    // list. If b came first, it would have run already and the test would show nothing.
    SelfRemover remover{&bus, &calls, &b};
    bus.On(&remover, &SelfRemover::OnGold);
    bus.On(&b, &Recorder::OnGold);

    bus.Trigger(GoldGainedEvent(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"remover:1", "b:1"}));
    calls.clear();
    bus.Trigger(GoldGainedEvent(2));
    // Both OnGold entries are gone by now, and only the listener added during the first dispatch
    // is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"b(c):2"}));
}

TEST_F(GameEventBusTest, NestedRaisesFinishBeforeTheOuterGoesOn) {
    int owner = 0;
    // With amount 1 this logs, raises gold 10, then raises itself with amount 2, which logs again,
    // raises gold 20 and goes on to OnSpent. Only then does the outer dispatch reach OnSpent with
    // 1. The test for amount 1 ends the recursion at the second level.
    bus.On<GoldSpentEvent>(&owner, [&](GoldSpentEvent& e) {
        calls.push_back("outer first");
        bus.Trigger(GoldGainedEvent(e.Amount * 10));
        // The same type, raised again from inside its own dispatch.
        if (e.Amount == 1) bus.Trigger(GoldSpentEvent(2));
    });
    bus.On(&a, &Recorder::OnGold);
    bus.On(&a, &Recorder::OnSpent);
    bus.Trigger(GoldSpentEvent(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"outer first", "a:10", "outer first", "a:20", "a spent:2",
                                               "a spent:1"}));
}

TEST_F(GameEventBusTest, AListenerThatThrowsEndsTheDispatch) {
    int owner = 0;
    bus.On(&a, &Recorder::OnGold);
    // Placed between a and b, so the log shows which side of the exception ran: a did, b did not,
    // and the exception reaches the caller of Trigger.
    bus.On<GoldGainedEvent>(&owner, [](GoldGainedEvent&) { throw std::runtime_error("handler failed"); });
    bus.On(&b, &Recorder::OnGold);
    EXPECT_THROW(bus.Trigger(GoldGainedEvent(1)), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));

    // The bus is unharmed.
    bus.Off<GoldGainedEvent>(&owner);
    calls.clear();
    bus.Trigger(GoldGainedEvent(2));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(GameEventBusTest, DestroyedReceiversAreSkipped) {
    auto first = std::make_unique<ObjectReceiver>();
    auto second = std::make_unique<ObjectReceiver>();
    ObjectReceiver* secondRaw = second.get();
    bus.On(first.get(), &ObjectReceiver::OnGold);
    bus.On(second.get(), &ObjectReceiver::OnGold);
    // A callable owned by an object is tracked the same way.
    int ownedCalls = 0;
    // Unlike the plain int owners in other tests, this owner is an engine object, so the bus can
    // notice when it is gone.
    bus.On<GoldGainedEvent>(second.get(), [&](GoldGainedEvent&) { ++ownedCalls; });

    bus.Trigger(GoldGainedEvent(1));
    EXPECT_EQ(secondRaw->calls, 1);
    EXPECT_EQ(ownedCalls, 1);

    // Destroyed without unsubscribing; a new object may take its slot.
    second.reset();
    auto successor = std::make_unique<ObjectReceiver>();
    bus.Trigger(GoldGainedEvent(2));
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(ownedCalls, 1);
    // The successor never subscribed. A call here would mean the bus took it for the destroyed
    // receiver, for instance because it landed at the same address.
    EXPECT_EQ(successor->calls, 0);
    // Both entries tied to the destroyed object, the method and the lambda, no longer count; only
    // first is left.
    EXPECT_EQ(bus.Find<GoldGainedEvent>()->Count(), 1u);
}

TEST_F(GameEventBusTest, APartListensForAsLongAsTheObjectThatOwnsIt) {
    // `a` stands for a part a component owns: it lives as long as `owner` does.
    auto owner = std::make_unique<ObjectReceiver>();
    // A Recorder is not an engine object, so its lifetime cannot be followed directly. The third
    // argument names the object whose destruction ends the subscription.
    bus.On(&a, &Recorder::OnGold, *owner);
    bus.On(&a, &Recorder::OnSpent, *owner);
    bus.Trigger(GoldGainedEvent(1));
    bus.Off(&a, &Recorder::OnSpent);  // removed by the plain pair
    bus.Trigger(GoldSpentEvent(2));
    owner.reset();
    bus.Trigger(GoldGainedEvent(3));
    // The spent event is absent because of Off, and the second gold event because the owner was
    // gone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
    EXPECT_EQ(bus.Find<GoldGainedEvent>()->Count(), 0u);
    EXPECT_EQ(bus.Find<GoldSpentEvent>()->Count(), 0u);
}

TEST_F(GameEventBusTest, AReceiverDestroyedDuringADispatchIsSkippedInIt) {
    int victimCalls = 0;
    auto victim = std::make_unique<CountingReceiver>(victimCalls);
    int owner = 0;
    // Runs before the victim's own entry and destroys it in the middle of the dispatch, so the
    // check for a live receiver has to happen just before each call, not once at the start.
    bus.On<GoldGainedEvent>(&owner, [&](GoldGainedEvent&) { victim.reset(); });
    bus.On(victim.get(), &CountingReceiver::OnGold);
    bus.Trigger(GoldGainedEvent(1));
    EXPECT_EQ(victimCalls, 0);
}

TEST_F(GameEventBusTest, TypesNeverCross) {
    std::vector<std::string> seen;
    int owner = 0;
    bus.On<BaseEvent>(&owner, [&](BaseEvent& e) { seen.push_back("base " + std::to_string(e.Value)); });
    bus.On<DerivedEvent>(&owner,
                         [&](DerivedEvent& e) { seen.push_back("derived " + std::to_string(e.Value)); });
    bus.On(&a, &Recorder::OnGold);

    DerivedEvent derived;
    derived.Value = 1;
    bus.Trigger(derived);  // keyed by the static type: DerivedEvent
    // Same object, but the reference changes the static type that Trigger sees, and with it the
    // list that is chosen.
    BaseEvent& asBase = derived;
    derived.Value = 2;
    bus.Trigger(asBase);  // BaseEvent, though the object is a DerivedEvent
    bus.Trigger(GoldSpentEvent(9));
    EXPECT_EQ(seen, (std::vector<std::string>{"derived 1", "base 2"}));
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace velmora
