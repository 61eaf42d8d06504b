// The NPCs of a map: reading their records in every shape, ids, sight, the current text, hiding,
// quest filing, markers and taps.
#include "game/people/PeopleTestWorld.h"
#include "inter/kit/KitNodes.h"
#include "maps/npcs/NPC.h"
#include "quests/Quest.h"
#include "utils/records/NPCLibraryRecord.h"

using namespace peopletest;

namespace {

// Feeds packed NPC records through a real map and checks what the resulting NPCs do. A typical
// test fills an NPCSpec, packs it with npcRecord and npcField, calls buildMap, then reads the NPCs
// back by id or list position. Quest tests change the shared player first and call
// map->loadQuests() again, since that call sorts the quests onto the NPCs. Engine, player and map
// come from the fixture, which cleans up only the last map built. The look table test at the end
// needs no map and runs without the fixture.
class NPCs : public PeopleTest {};

// Packs a hand-written field list into one record, for the short shapes that npcRecord cannot
// produce because it writes the full twelve fields.
std::string plain(const std::string& aFields) { return Compressor::Compress(aFields); }

}  // namespace

TEST_F(NPCs, RecordShapesAndIds) {
    const std::string battle = battleString(0);
    const std::string packedEmpty = NPCBase::EMPTY_BATTLE;
    NPCSpec twelve;
    twelve.name = "Ful/rl", twelve.id = 0, twelve.battle = packedEmpty, twelve.x = 3;
    // In a five-field record the last field is either an id or a battle setup: "7" gives an id and
    // no battle, while a packed setup gives a battle and leaves the id at 0. With six fields both
    // are present, id first. The ids as read are therefore 7, 0, 2, 5, 0.
    buildMap("Dittisham", npcField({plain("Old,3,1,1,7"), plain("Fighter,3,2,1," + battle), plain("Six,4,3,1,2," + packedEmpty),
                                    plain("Six B,4,4,1,5," + battle), npcRecord(twelve)}));
    auto& list = map->npcList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->npcID, 7);
    EXPECT_FALSE(list[0]->battleData());
    // The battle string read as an id gives 0, so the map assigns one.
    ASSERT_TRUE(list[1]->battleData());
    EXPECT_EQ(list[1]->battleData()->entities.front()->name, "Fighter");
    EXPECT_EQ(list[1]->npcID, 8);
    // Six fields: the packed empty setup is read, then dropped for having no creature.
    EXPECT_FALSE(list[2]->battleData());
    EXPECT_EQ(list[2]->npcID, 2);
    EXPECT_TRUE(list[3]->battleData());
    // Twelve fields: the packed empty setup is not read at all; "/r" goes from the name.
    EXPECT_FALSE(list[4]->battleData());
    EXPECT_EQ(list[4]->myName, "Full");
    // The second unnumbered NPC. Numbering goes on from the highest id in the list, 7, giving 8
    // and then 9; the gaps at 1, 3, 4 and 6 stay unused.
    EXPECT_EQ(list[4]->npcID, 9);
    EXPECT_EQ(map->npcById(5), list[3]);
    EXPECT_EQ(map->npcById(42), nullptr);
    // Look node on the tile's centre, on the map's middle layer.
    EXPECT_EQ(list[4]->sprite()->x, 3 * 80 + 40);
    EXPECT_EQ(list[4]->sprite()->parent(), map->middleLayer().get());
    map->cleanUp();
    // Cleaning up also empties the id lookup. The fixture cleans the same map again afterwards, so
    // a second cleanUp must do no harm.
    EXPECT_EQ(map->npcById(7), nullptr);
}

TEST_F(NPCs, TwoUnnumberedNPCsTakeTheNextIdsInListOrder) {
    std::vector<std::string> records;
    // The highest id, 5, comes after both zeros, so the map can number the unnumbered NPCs only
    // once the whole list is read. Numbering during reading would hand out ids that later records
    // already hold.
    for (int id : {1, 0, 2, 3, 0, 4, 5}) {
        NPCSpec s;
        s.id = id;
        records.push_back(npcRecord(s));
    }
    buildMap("Dittisham", npcField(records));
    EXPECT_EQ(map->npcList()[1]->npcID, 6);
    EXPECT_EQ(map->npcList()[4]->npcID, 7);
}

TEST_F(NPCs, SightAlongTheFacing) {
    struct Case {
        int facing, ax, ay;
        bool sees;
    };
    // The NPC stands on (10, 10), the NPCSpec default. Facing 0 looks towards smaller y, 1 towards
    // larger x, 2 towards larger y and 3 towards smaller x. Sight covers one to four tiles
    // straight ahead: facing 2 sees (10, 14) but not (10, 15), nor (11, 12) to the side. The NPC's
    // own tile is not seen, and an unknown facing such as 7 sees nothing.
    const Case cases[] = {
        {2, 10, 11, true}, {2, 10, 14, true}, {2, 10, 15, false}, {2, 11, 12, false}, {2, 10, 9, false},
        {0, 10, 9, true},  {0, 10, 6, true},  {0, 10, 5, false},  {0, 10, 11, false},
        {1, 11, 10, true}, {1, 14, 10, true}, {1, 15, 10, false}, {1, 9, 10, false},
        {3, 9, 10, true},  {3, 6, 10, true},  {3, 5, 10, false},  {3, 10, 10, false},
        {7, 10, 11, false},
    };
    for (const Case& c : cases) {
        NPCSpec s;
        s.id = 3, s.facing = c.facing, s.battle = battleString(BattleCreationData::FLAG_FORCED);
        buildMap("Dittisham", npcField({npcRecord(s)}));
        EXPECT_EQ(map->getNPCInView(c.ax, c.ay) != nullptr, c.sees) << c.facing << " " << c.ax << "," << c.ay;
        // The next buildMap replaces this map without cleaning it up, so each round has to do it.
        map->cleanUp();
    }
}

TEST_F(NPCs, WhoSeesAfterDefeatsAndQuestGates) {
    NPCSpec talker;  // no forced battle, not blocking: never sees
    // The NPCs stand ten columns apart, so each sight test can meet only one of them.
    talker.id = 1, talker.x = 20, talker.battle = battleString(0);
    NPCSpec fighter;
    fighter.id = 2, fighter.x = 30, fighter.battle = battleString(BattleCreationData::FLAG_FORCED);
    NPCSpec blocker;
    blocker.id = 3, blocker.x = 40, blocker.blocks = true, blocker.dumpX = 40, blocker.dumpY = 20,
    blocker.battle = battleString(BattleCreationData::FLAG_FORCED);
    NPCSpec gated;
    // The second argument of battleString is the quest that must be started, here 12.
    gated.id = 4, gated.x = 50, gated.battle = battleString(BattleCreationData::FLAG_FORCED, 12);
    buildMap("Dittisham", npcField({npcRecord(talker), npcRecord(fighter), npcRecord(blocker), npcRecord(gated)}));
    EXPECT_EQ(map->getNPCInView(20, 11), nullptr);
    EXPECT_EQ(map->getNPCInView(30, 11), map->npcById(2));
    player->defeatNPC(2, "Dittisham", "Tom", 0);
    player->defeatNPC(3, "Dittisham", "Tom", 0);
    EXPECT_EQ(map->getNPCInView(30, 11), nullptr);
    // A blocking NPC sees whatever the defeats; a defeat on another map does not count.
    EXPECT_EQ(map->getNPCInView(40, 12), map->npcById(3));
    EXPECT_EQ(map->npcById(3)->dumpOut(), (TilePoint{40, 20}));
    // The gate: only while quest 12 is active.
    EXPECT_EQ(map->getNPCInView(50, 11), nullptr);
    player->addQuest(q(12));
    EXPECT_EQ(map->getNPCInView(50, 11), map->npcById(4));
    player->setQuestComplete(q(12), now(), true);
    EXPECT_EQ(map->getNPCInView(50, 11), nullptr);
    // The talk spot is the tile below, whatever the facing.
    EXPECT_EQ(map->npcById(1)->talkSpot(), (TilePoint{20, 11}));
}

TEST_F(NPCs, TheLaterAfterQuestTextWinsAndABlockLifts) {
    NPCSpec s;
    s.id = 1, s.blocks = true, s.facing = 2, s.text = "You shall not pass";
    // Both entries will apply at once. The quests are completed in reverse, 14 before 12, to show
    // that the order in the record decides and not the order of completion.
    s.after = {{12, "After twelve"}, {14, "After fourteen"}};
    NPCSpec story;
    story.id = 2, story.x = 20, story.after = {{17, "Banished!"}};
    buildMap("Dittisham", npcField({npcRecord(s), npcRecord(story)}));
    auto npc = map->npcById(1);
    EXPECT_EQ(npc->defaultText, "You shall not pass");
    // A blocking NPC sees the avatar even without a battle, as long as the block stands.
    EXPECT_EQ(map->getNPCInView(10, 12), npc);
    complete(14);
    complete(12);
    EXPECT_EQ(npc->defaultText, "After fourteen");
    // The block lifts at the first sight test that finds an after-quest text; without a battle it sees nothing.
    EXPECT_EQ(map->getNPCInView(10, 12), nullptr);
    EXPECT_FALSE(npc->blocks);
    // The entry of quest 17 follows the story flag once some quest is complete.
    EXPECT_EQ(map->npcById(2)->defaultText, "Hello");
    // Quest 17 itself is never added in this test; the flag alone switches the text.
    player->ruvuroriDone = 1;
    EXPECT_EQ(map->npcById(2)->defaultText, "Banished!");
    // Writing sets the base text.
    npc->defaultText = "New base";
    EXPECT_EQ(npc->baseText(), "New base");
}

TEST_F(NPCs, ATextOfDHidesTheNPCButKeepsItListed) {
    NPCSpec gone;
    gone.id = 1, gone.text = "D", gone.battle = battleString(BattleCreationData::FLAG_FORCED);
    NPCSpec later;
    // A small "d" hides as well as a capital one, and it works from an after-quest text too.
    later.id = 2, later.x = 20, later.text = "Hi", later.after = {{14, "d"}};
    buildMap("Dittisham", npcField({npcRecord(gone), npcRecord(later)}));
    map->loadQuests();
    auto hidden = map->npcById(1);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->hidden());
    EXPECT_FALSE(hidden->sprite());
    // The record did carry a forced battle; hiding drops it, so the NPC can neither fight nor see.
    EXPECT_FALSE(hidden->battleData());
    EXPECT_EQ(map->getNPCInView(10, 11), nullptr);
    EXPECT_TRUE(map->npcById(2)->sprite());
    complete(14);
    map->loadQuests();
    EXPECT_TRUE(map->npcById(2)->hidden());
    EXPECT_EQ(map->npcList().size(), 2u);
}

TEST_F(NPCs, QuestsAreFiledByStatusAndMarked) {
    NPCSpec six;
    six.id = 6;
    NPCSpec seven;
    seven.id = 7, seven.x = 20;
    buildMap("Dittisham", npcField({npcRecord(six), npcRecord(seven)}));
    map->loadQuests();
    auto n6 = map->npcById(6), n7 = map->npcById(7);
    // NPC 6 offers 12 (story), 14 and 15 (side); the first offer decides the marker.
    ASSERT_EQ(n6->availableQuests().size(), 3u);
    EXPECT_EQ(n6->availableQuest()->questID, 12);
    ASSERT_TRUE(n6->questMarker());
    EXPECT_EQ(n6->questMarker()->texture()->id(), "npcicon_quest");
    EXPECT_EQ(n6->questMarker()->y, -40);
    EXPECT_FALSE(n7->questMarker());
    // Quests 14 and 15 have no objective, so they are ready to hand in as soon as they are added.
    // Quest 12 still needs a defeat in Greenway.
    player->addQuest(q(12));
    player->addQuest(q(14));
    player->addQuest(q(15));
    map->loadQuests();
    // 12 active: followed; 14 complete and handed in here; 15 complete, followed by 6 and taken back by 7.
    EXPECT_EQ(n6->inProgressQuests().size(), 2u);
    ASSERT_EQ(n6->handInQuests().size(), 1u);
    EXPECT_EQ(n6->hasCompleterQuest()->questID, 14);
    ASSERT_EQ(n7->handInQuests().size(), 1u);
    EXPECT_EQ(n7->hasCompleterQuest()->questID, 15);
    // Only the NPC that gave a quest follows it; the one that takes it back lists it under
    // hand-ins alone.
    EXPECT_TRUE(n7->inProgressQuests().empty());
    ASSERT_TRUE(n7->questMarker());
    EXPECT_EQ(n7->questMarker()->texture()->id(), "npcicon_sidequest1");
}

TEST_F(NPCs, TheHandInOfQuestSeventeenWaitsForTheStoryFlag) {
    NPCSpec four;
    four.id = 4;
    buildMap("Greenway", npcField({npcRecord(four)}));
    player->addQuest(q(17));
    map->loadQuests();
    auto n = map->npcById(4);
    EXPECT_EQ(n->handInQuests().size(), 1u);
    // The quest is filed as a hand-in but held back, so the list and hasCompleterQuest differ on
    // purpose.
    EXPECT_EQ(n->hasCompleterQuest(), nullptr);
    EXPECT_FALSE(n->questMarker());
    player->ruvuroriDone = 1;
    // No loadQuests call comes between, so the flag is read at the time of asking.
    EXPECT_EQ(n->hasCompleterQuest()->questID, 17);
}

TEST_F(NPCs, ATapReportsTheNPCOnceThenThriceOnceQuestsAreAssigned) {
    // The look's picture must exist before the map is built, because the NPC's sprite takes its
    // texture from it.
    KitNodes::solidTexture("Ben", 60, 80, 0xFF336699u);
    NPCSpec s;
    s.id = 3, s.look = 6, s.x = 8, s.y = 5;
    buildMap("Dittisham", npcField({npcRecord(s)}));
    map->centerOn(800, 480, true);
    std::vector<std::shared_ptr<NPC>> got;
    map->onNPCClicked = [&got](const std::shared_ptr<NPC>& aNPC) { got.push_back(aNPC); };
    auto npc = map->npcById(3);
    ASSERT_EQ(npc->sprite()->texture()->id(), "Ben");
    // The sprite lives in map coordinates; passing the camera makes tapNode subtract the view's
    // offset to reach the screen point.
    tapNode(npc->sprite(), 0, 0, map->camera());
    ASSERT_EQ(got.size(), 1u);
    map->loadQuests();
    got.clear();
    tapNode(npc->sprite(), 0, 0, map->camera());
    // One tap now calls onNPCClicked three times with the same NPC, so a handler has to cope with
    // repeats.
    ASSERT_EQ(got.size(), 3u);
    for (auto& g : got) EXPECT_EQ(g, npc);
    // A tap beside the NPC reports nothing.
    got.clear();
    // The picture is 60 wide, so 200 to the side is well outside it.
    tapNode(npc->sprite(), 200, 0, map->camera());
    EXPECT_TRUE(got.empty());
}

TEST_F(NPCs, TheBattlePopUpGrowsThenCallsBack) {
    NPCSpec s;
    s.id = 1;
    buildMap("Dittisham", npcField({npcRecord(s)}));
    auto npc = map->npcById(1);
    bool done = false;
    npc->showNPCBattlePopup(1.0, [&done] { done = true; });
    ASSERT_TRUE(npc->questMarker());
    EXPECT_EQ(npc->questMarker()->texture()->id(), "npcicon_battle");
    EXPECT_DOUBLE_EQ(npc->questMarker()->scaleX, 0);
    step(0.5);
    EXPECT_FALSE(done);
    // Tweens move only when stepped: 0.5 is short of the 1.0 asked for, and 0.5 + 0.6 = 1.1 passes
    // it.
    step(0.6);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(npc->questMarker()->scaleX, 1);
    npc->cleanUp();
    // A second cleanUp on the same NPC must be harmless.
    npc->cleanUp();
    EXPECT_FALSE(npc->sprite());
}

TEST(NPCLookTable, HundredNineteenRowsAndAFallback) {
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(1)->name, "Antonio");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(119)->picture, "npcc_monsterwatermouse1");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(43)->picture, "npc_goon1");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(44)->picture, "npc_goon1");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(86)->picture, "npc_trainer5");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(87)->picture, "npcc_monsterair");
    EXPECT_EQ(NPCLibraryRecord::NPCFROMID(120), nullptr);
    // An unknown id gives null from NPCFROMID, but lookFor answers with the fallback row.
    EXPECT_EQ(NPCLibraryRecord::lookFor(0)->id, NPCLibraryRecord::FALLBACK_ID);
    EXPECT_EQ(NPCLibraryRecord::NPCLIST.size(), 119u);
    // One fewer than the rows, because looks 43 and 44 share a picture: 119 - 1 = 118.
    EXPECT_EQ(NPCLibraryRecord::pictureNames().size(), 118u);
}
