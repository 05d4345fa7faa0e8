/*
 * Checks a bus that stores messages until someone reads them. Reading takes the newest message of
 * the requested type off the bus, and gives null when none is left.
 */
#include "core/GameMessageBus.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

struct Note : IGameMessage {
    explicit Note(int id) : Id(id) {}
    int Id;
};
struct SpecialNote : Note {
    using Note::Note;
};
struct Other : IGameMessage {};

TEST(GameMessageBus, ReadsNewestFirstThenNothing) {
    GameMessageBus bus;
    EXPECT_FALSE(bus.Has<Note>());
    EXPECT_EQ(bus.Read<Note>(), nullptr);

    bus.Send(Note(1));
    // Messages may be sent by value or as a shared pointer; both land in the same pile.
    bus.Send(std::make_shared<Note>(2));
    EXPECT_TRUE(bus.Has<Note>());
    EXPECT_FALSE(bus.Has<Other>());

    auto first = bus.Read<Note>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id, 2);
    EXPECT_TRUE(bus.Has<Note>());
    auto second = bus.Read<Note>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Id, 1);
    EXPECT_FALSE(bus.Has<Note>());
    EXPECT_EQ(bus.Read<Note>(), nullptr);
}

TEST(GameMessageBus, FilesMessagesUnderTheirRunTimeType) {
    GameMessageBus bus;
    // Held through a base pointer, so only the object's run-time type can file it under
    // SpecialNote.
    std::shared_ptr<IGameMessage> special = std::make_shared<SpecialNote>(7);
    bus.Send(special);
    bus.Send(std::shared_ptr<IGameMessage>());  // ignored
    EXPECT_FALSE(bus.Has<Note>());
    ASSERT_TRUE(bus.Has<SpecialNote>());
    EXPECT_EQ(bus.Read<SpecialNote>()->Id, 7);
}

}  // namespace
}  // namespace velmora
