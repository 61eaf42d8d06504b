// The battle setup record and its string: writing, reading back, damaged strings, auto-levelling
// and the battle-ready creatures of a party.
#include "game/battles/BattleTestWorld.h"

namespace battletest {
namespace {

// Adds nothing to the shared fixture; it groups these tests under their own suite name.
class BattleSetupTest : public BattleTest {};

TEST_F(BattleSetupTest, EmptySetupWritesThePackedFormTheNpcDataUses) {
    // The default party stays empty here because the player owns a creature. With an empty roster
    // it would already hold species 162 at level 5, and the string below would differ.
    own(1, 5);
    BattleCreationData setup;
    ASSERT_EQ(setup.entities.size(), 1u);
    EXPECT_TRUE(setup.entities.front()->battleCreatures.empty());
    // Eleven fields: four texts, four numbers, the usable items, the party and the flags. Unset
    // items and an empty party are written as empty fields, not as 0.
    EXPECT_EQ(Compressor::UnCompress(setup.toString()), ",,,,0,0,0,0,,,0");
    // Pins the packed bytes themselves, so a change of compression that still reads back would
    // fail here.
    EXPECT_EQ(setup.toString(), "eNpjU7ax0wECAygEsgAf+wNM");
    EXPECT_EQ(BattleCreationData::EMPTY_SETUP(), setup.toString());
}

TEST_F(BattleSetupTest, FullSetupRoundTrips) {
    own(1, 5);
    BattleCreationData out;
    // The commas in the texts would split the record if written raw, so each text is packed on its
    // own before the fields are joined.
    out.preText = "Hey, <PlayerName>! Fight me, okay?";
    out.midText = "Mid";
    out.postText = "You win^Take this";
    out.loseText = "Ha, ha";
    out.honorPoints = 50;
    out.itemDropped = 12;
    out.questMustBeStarted = 17;
    out.questMustBeFinished = 1000;
    out.itemsCanBeUsed = std::vector<int>{1, 34};
    // 7 sets the bits 1, 2 and 4. Forced is 2 and autolevel is 4, which leaves 1 for repeatable.
    out.flags = 7;
    out.entities.front()->addCreature(3, 8)->setCreatureName("Rex");
    out.entities.front()->addCreature(4, 9);
    auto second = std::make_shared<BattleEntityCreation>();
    second->addCreature(5, 5);
    out.entities.push_back(second);

    // Built with true, the setup starts without a default party, so the entries counted below come
    // from the string alone.
    BattleCreationData in(true);
    in.fromString(out.toString());
    EXPECT_EQ(in.preText, out.preText);
    EXPECT_EQ(in.midText, "Mid");
    EXPECT_EQ(in.postText, out.postText);
    EXPECT_EQ(in.loseText, "Ha, ha");
    EXPECT_EQ(in.honorPoints, 50);
    EXPECT_EQ(in.itemDropped, 12);
    EXPECT_EQ(in.questMustBeStarted, 17);
    EXPECT_EQ(in.questMustBeFinished, 1000);
    ASSERT_TRUE(in.itemsCanBeUsed.has_value());
    EXPECT_EQ(*in.itemsCanBeUsed, (std::vector<int>{1, 34}));
    EXPECT_TRUE(in.repeatable() && in.forced() && in.autolevel());
    // Only the first party is written.
    ASSERT_EQ(in.entities.size(), 1u);
    const auto& entries = in.entities.front()->battleCreatures;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->creatureID, 3);
    EXPECT_EQ(entries[0]->level, 8);
    EXPECT_EQ(entries[0]->creatureName(), "Rex");
    EXPECT_EQ(entries[1]->creatureID, 4);
    // A name that was not set reads back as empty, and creatureName() then falls back to the
    // species name.
    EXPECT_EQ(entries[1]->explicitName(), "");
    EXPECT_EQ(entries[1]->creatureName(), CreatureLibrary::NAMES()[4]);
    // Writing what was read gives the same string.
    EXPECT_EQ(in.toString(), [&] {
        // Dropping the unwritten second party leaves both setups with the same contents before
        // their strings are compared.
        out.entities.pop_back();
        return out.toString();
    }());
}

TEST_F(BattleSetupTest, FlagAccessorsTouchOnlyTheirBit) {
    BattleCreationData s(true);
    s.setForced(true);
    EXPECT_EQ(s.flags, 2);
    // The flags go from 2 to 6 here, and clearing forced takes 2 away again, leaving 4.
    s.setAutolevel(true);
    s.setForced(false);
    EXPECT_EQ(s.flags, 4);
    EXPECT_FALSE(s.repeatable());
    // The flags still hold 4 before this read, so 0 shows both that the field is replaced and that
    // -1 does not switch every bit on.
    s.fromString(Compressor::Compress(",,,,0,0,0,0,,,-1"));
    EXPECT_EQ(s.flags, 0);
}

TEST_F(BattleSetupTest, EntriesFollowThoseOfTheDefaultPartyWhenNoCreatureIsOwned) {
    BattleCreationData out(true);
    out.entities.push_back(std::make_shared<BattleEntityCreation>());
    out.entities.front()->addCreature(3, 4);
    out.entities.front()->addCreature(4, 6);
    // Reading appends to the party already there instead of replacing it: 162 at level 5 stays
    // first, then come species 3 and 4 from the string.
    BattleCreationData in;  // the player owns nothing: species 162 at level 5 already
    in.fromString(out.toString());
    const auto& entries = in.entities.front()->battleCreatures;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->creatureID, 162);
    EXPECT_EQ(entries[0]->level, 5);
    EXPECT_EQ(entries[1]->creatureID, 3);
    EXPECT_EQ(entries[2]->level, 6);
}

TEST_F(BattleSetupTest, DamagedStringsChangeNothingOrReadAsZero) {
    // Packing is nested: the entry is packed, the entries are joined with commas and packed as the
    // party, and the record around them is packed once more.
    const std::string goodParty = Compressor::Compress(Compressor::Compress("3,,7") + ",");
    struct Case {
        std::string text;
        bool changes;
        int honor;
        std::size_t entries;
    };
    // A string that does not unpack, or has fewer than four fields, is refused whole and the honor
    // points stay 9. From four fields on it is taken, and "lots" reads as 0. In the last case
    // "3,x" and "junk" are too short, so "4,,2" is the one entry left.
    const std::vector<Case> cases = {
        {"", false, 9, 0},
        {"not packed at all!", false, 9, 0},
        {Compressor::Compress("a,b,c"), false, 9, 0},
        {Compressor::Compress("eNp").substr(0, 10), false, 9, 0},
        // Four fields: the texts are no packed text and read as "", the rest as 0.
        {Compressor::Compress("x,y,z,w"), true, 0, 0},
        {Compressor::Compress(",,,,lots,1e400,0x1F,-,garbage," + goodParty + ",seven"), true, 0, 1},
        // Entry texts of fewer than three fields are skipped.
        {Compressor::Compress(",,,,5,0,0,0,," +
                              Compressor::Compress(Compressor::Compress("3,x") + "," + Compressor::Compress("4,,2") +
                                                   ",junk,") +
                              ",0"),
         true, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BattleCreationData s(true);
        s.preText = "kept";
        s.honorPoints = 9;
        s.fromString(c.text);
        EXPECT_EQ(s.preText, c.changes ? "" : "kept");
        EXPECT_EQ(s.honorPoints, c.honor);
        // A refused string leaves a setup built with true without any party, so front() must not
        // be called on it.
        EXPECT_EQ(s.entities.empty() ? 0u : s.entities.front()->battleCreatures.size(), c.entries);
        EXPECT_EQ(s.flags, 0);
        EXPECT_FALSE(s.itemsCanBeUsed.has_value());
    }
}

TEST_F(BattleSetupTest, PartyWithoutEntriesWritesNothing) {
    BattleEntityCreation party;
    // An empty party gives an empty text rather than a packed empty one, which keeps the setup
    // string equal to that of an untouched setup.
    EXPECT_EQ(party.toString(), "");
    BattleCreationData s(true);
    s.entities.push_back(std::make_shared<BattleEntityCreation>());
    EXPECT_EQ(Compressor::UnCompress(s.toString()), ",,,,0,0,0,0,,,0");
}

TEST_F(BattleSetupTest, DebugPartiesDependOnTheRoster) {
    EXPECT_EQ(BattleEntityCreation(true, false).battleCreatures.front()->creatureID, 162);
    EXPECT_EQ(BattleEntityCreation(true, true).battleCreatures.front()->creatureID, 156);
    own(1, 5);
    // Owning a creature empties the first debug party but merely changes the second, from species
    // 156 to 27.
    EXPECT_TRUE(BattleEntityCreation(true, false).battleCreatures.empty());
    EXPECT_EQ(BattleEntityCreation(true, true).battleCreatures.front()->creatureID, 27);
    EXPECT_TRUE(BattleEntityCreation(false, true).battleCreatures.empty());
}

TEST_F(BattleSetupTest, AutoLevelStaysWithinOneAndAHundred) {
    struct Case {
        int player;
        double r;
        int level;
    };
    // The levels fit the player's level plus r * 4 - 2, cut toward zero and then clamped. For
    // level 10, 0.2 gives -1.2, so 9; 0.26 gives -0.96, so 10; 0.75 gives 1, so 11. Level 1 with
    // 0.0 would be -1 and becomes 1; level 100 with 0.99 would be 101 and stays 100.
    for (const auto& c : std::vector<Case>{{1, 0.0, 1},   {1, 0.1, 1},    {10, 0.0, 8},  {10, 0.2, 9}, {10, 0.25, 9}, {10, 0.26, 10},
                                           {10, 0.74, 10}, {10, 0.75, 11}, {100, 0.99, 100}, {100, 0.5, 100}}) {
        SCOPED_TRACE(std::to_string(c.player) + " " + std::to_string(c.r));
        draws["autolevel"] = {c.r};
        BattleEntityCreation party;
        // The starting level of 50 is far from the results, which shows that it is replaced and
        // not adjusted.
        party.addCreature(3, 50);
        party.autoLevel(c.player);
        EXPECT_EQ(party.battleCreatures.front()->level, c.level);
    }
}

TEST_F(BattleSetupTest, BattleReadyCreaturesBelongToTheOpponent) {
    BattleEntityCreation party;
    party.addCreature(3, 7)->setCreatureName("Not given");
    party.addCreature(4, 9);
    auto views = party.myCreatures();
    ASSERT_EQ(views.size(), 2u);
    for (auto& v : views) {
        auto r = v->creatureData();
        EXPECT_EQ(r->ownerID(), 2);  // any opponent from a setup, wild included
        EXPECT_EQ(r->hp(), r->maxHP());
        // Both creatures carry the id 1, so the id cannot tell the members of such a party apart.
        EXPECT_EQ(r->id(), 1);
    }
    // The name set on the entry is not carried over; the battle creature bears its species name.
    EXPECT_EQ(views[0]->creatureData()->name(), CreatureLibrary::NAMES()[3]);
    EXPECT_EQ(views[1]->creatureData()->level(), 9);
    creaturetest::runTweens(1);
    EXPECT_DOUBLE_EQ(views[0]->creatureData()->getResistanceAsPercentage(), 1);
}

}  // namespace
}  // namespace battletest
