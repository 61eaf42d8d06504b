/*
 * Drives SideviewCreature views through the shared display fixture and checks what ends up on the
 * sprite, in the event log and on the creature record. The usual path is: make() gives a record,
 * view() attaches a side view to it, the test changes the record or the view, run() moves engine
 * time on, and the result is read back. Since the view listens to its record, several tests change
 * just the record and expect the view to follow. The times given to run() sit just before or just
 * after a moment that matters, so a changed duration in the view needs new times here.
 */
#include "DisplayFixture.h"
#include "creatureinfo/sideview/CreatureAnimator.h"
#include "inventory/Item.h"

using namespace displaytest;

namespace {

class SideviewCreatureTest : public DisplayFixture {};

TEST_F(SideviewCreatureTest, StarterScaleFlipAndScaleSetters) {
    auto starter = view(make(1, 1, 5));
    EXPECT_NEAR(starter->scaleX(), 2.0 / 3, 1e-12);
    EXPECT_NEAR(starter->scaleY(), 2.0 / 3, 1e-12);
    starter->flipCreature();
    EXPECT_NEAR(starter->scaleX(), -2.0 / 3, 1e-12);
    // The starter factor is applied inside the setter: 1.5 * 2/3 reads back as 1. The value is
    // positive again, so setting scaleX also replaces the sign that flipCreature() left.
    starter->scaleX(1.5);
    starter->scaleY(1.5);
    EXPECT_NEAR(starter->scaleX(), 1, 1e-12);
    EXPECT_NEAR(starter->scaleY(), 1, 1e-12);

    auto other = view(make(1, 3, 5));
    EXPECT_DOUBLE_EQ(other->scaleX(), 1);
    // Positions are cut toward zero, not rounded down: 12.9 becomes 12 and -7.8 becomes -7, where
    // a floor would give -8.
    other->x(12.9);
    other->y(-7.8);
    EXPECT_EQ(other->x(), 12);
    EXPECT_EQ(other->y(), -7);
    starter->cleanUp(true);
    other->cleanUp(true);
}

TEST_F(SideviewCreatureTest, AttachingSendsCompleteAndSetsTheSharedSpeciesPivot) {
    auto first = view(make(1, 3, 5));
    auto texture = first->display()->texture();
    ASSERT_TRUE(texture);
    EXPECT_TRUE(first->loaded);
    // The pivot belongs to the texture, so this changes it for every sprite that shows the
    // species. Attaching the second view has to write the species' own battle offset back.
    PivotSprite::setTexturePivot(texture, 60, 100);  // a screen wanting another pivot

    auto second = std::make_shared<SideviewCreature>(field);
    // The log must be listening before setCreatureData(), because the "complete" event is sent
    // during that call. That is why the view is built by hand here instead of with view().
    ViewLog log(*second);
    second->setCreatureData(make(1, 3, 8));
    EXPECT_EQ(log.count("complete"), 1);
    EXPECT_EQ(second->display()->texture(), texture) << "one texture per species";
    auto species = second->creatureData()->creatureLibraryData();
    auto pivot = PivotSprite::texturePivot(texture.get());
    ASSERT_TRUE(pivot);
    EXPECT_EQ(pivot->x, species->battleTextureOffset.x);
    EXPECT_EQ(pivot->y, species->battleTextureOffset.y);
    first->cleanUp(true);
    second->cleanUp(true);
    EXPECT_FALSE(texture->disposed()) << "the species picture is never disposed by a side view";
}

TEST_F(SideviewCreatureTest, RestingLookFadesToHalfAndBack) {
    auto record = make(1, 3, 5);
    // Resting is set before the view exists, so the first fade comes from attaching. The later
    // setResting(0) covers the other way in, a change on a record that is already shown.
    record->setResting(1);
    auto v = view(record);
    run(0.65);
    EXPECT_NEAR(v->alpha(), 0.5, 1e-9);
    record->setResting(0);
    run(0.1);
    EXPECT_NEAR(v->alpha(), 0.5, 1e-9) << "after a 0.1 s delay";
    // With the 0.1 s already run this makes 0.65 s since the change, enough for the delay and the
    // whole fade back to 1.
    run(0.55);
    EXPECT_NEAR(v->alpha(), 1, 1e-9);
    v->cleanUp(true);
}

TEST_F(SideviewCreatureTest, FadesHoldTheSwapFlagOnlyWhileFadingIn) {
    auto record = make(1, 3, 5);
    auto v = view(record);
    v->fadeIn();
    EXPECT_TRUE(record->flags() & CreatureDataBase::FLAG_BEING_SWAPPED);
    EXPECT_DOUBLE_EQ(v->alpha(), 0);
    // The flag has to be released by the end of the fade itself; nothing in the test clears it.
    // The extra 0.02 s leaves room for the last frames.
    run(1.02);
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_SWAPPED);
    EXPECT_NEAR(v->alpha(), 1, 1e-9);
    bool out = false;
    v->fadeOut([&] { out = true; });
    run(0.52);
    EXPECT_TRUE(out);
    EXPECT_NEAR(v->alpha(), 0, 1e-9);
    v->cleanUp(true);
}

TEST_F(SideviewCreatureTest, HitReactionHoldsTheHitFlagAndIsSkippedWhileAnimating) {
    auto record = make(1, 3, 5);
    auto v = view(record);
    // A known resting place other than 0 lets the last check prove that the shake returns the
    // sprite exactly to where it stood.
    v->x(200);
    v->onHit();
    EXPECT_TRUE(record->flags() & CreatureDataBase::FLAG_BEING_HIT);
    ASSERT_TRUE(v->runningAnimation());
    run(0.05);
    EXPECT_LT(v->display()->x, 200) << "the shake moves the sprite";
    run(0.2);
    EXPECT_FALSE(record->flags() & CreatureDataBase::FLAG_BEING_HIT);
    EXPECT_FALSE(v->runningAnimation());
    EXPECT_DOUBLE_EQ(v->display()->x, 200);

    auto busy = make(1, 3, 5);
    auto w = view(busy);
    // A running animation makes onHit() give way, flag included. If the flag were set without a
    // reaction to clear it, the record would stay marked as being hit.
    w->doAnimation(anims->getMoveAnim("", "hit"), nullptr, nullptr, nullptr);
    w->onHit();
    EXPECT_FALSE(busy->flags() & CreatureDataBase::FLAG_BEING_HIT) << "an animation already runs";
    w->killAnimation();
    run(1);
    v->cleanUp(true);
    w->cleanUp(true);
}

TEST_F(SideviewCreatureTest, EmptyAnimationHitsAfterOneSecondAndEndsAfterTwo) {
    auto v = view(make(1, 3, 5));
    int hit = 0, done = 0;
    // An empty animation name still has to report both moments, in order: the hit callback after
    // one second and the end callback after two. Code that waits for either would otherwise never
    // go on.
    v->doAnimation("", [&] { ++done; }, [&] { ++hit; }, nullptr);
    run(1.01);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(done, 0);
    run(1.0);
    EXPECT_EQ(done, 1);
    v->cleanUp(true);
}

TEST_F(SideviewCreatureTest, StatusIconsFollowTheStatusBits) {
    auto record = make(1, 3, 5);
    auto v = view(record);
    // Icons are children of the sprite, whose origin lies at the texture's pivot. Taking pivotX
    // off turns a place measured from the picture's left edge into the sprite's own coordinates.
    const double pivotX = PivotSprite::pivotOf(v->display()->texture().get()).x;
    record->setStatusEffects(CreatureDataBase::STATUS_BURNED | CreatureDataBase::STATUS_ASLEEP |
                             CreatureDataBase::STATUS_SEEDED);
    ASSERT_EQ(v->statusIcons().size(), 2u) << "the seed has no icon";
    EXPECT_EQ(static_cast<const eng::Value&>(v->statusIcons()[0]->userData)["effect"].asNumber(), 2);
    EXPECT_DOUBLE_EQ(v->statusIcons()[0]->x, 60 - pivotX);
    EXPECT_DOUBLE_EQ(v->statusIcons()[1]->x, 120 - pivotX);
    EXPECT_DOUBLE_EQ(v->statusIcons()[1]->y, -180);
    EXPECT_EQ(v->statusIcons()[0]->parent(), v->display().get());

    // The bits are replaced as a whole, not added to. The row is laid out anew for the new count:
    // two icons stand at 60 and 120, a single one at 20.
    record->setStatusEffects(CreatureDataBase::STATUS_BURNED);
    ASSERT_EQ(v->statusIcons().size(), 1u);
    EXPECT_DOUBLE_EQ(v->statusIcons()[0]->x, 20 - pivotX);
    run(2.1);  // the bounce of the burned icon returns it to -180
    EXPECT_NEAR(v->statusIcons()[0]->y, -180, 1e-9);

    auto starter = view(make(1, 1, 5));
    starter->flipCreature();
    starter->creatureData()->setStatusEffects(CreatureDataBase::STATUS_FROZEN);
    ASSERT_EQ(starter->statusIcons().size(), 1u);
    // The parent's scale is -2/3 after the flip, and -2/3 * -1.5 = 1, so the icon appears at full
    // size and readable.
    EXPECT_NEAR(starter->statusIcons()[0]->scaleX, -1.5, 1e-12) << "kept at its size and unmirrored on screen";
    v->cleanUp(true);
    starter->cleanUp(true);
}

TEST_F(SideviewCreatureTest, ExperienceAndStatLinesAndTheRecordsOwnLines) {
    auto record = make(1, 4, 5);  // Flofox
    auto v = view(record);
    ViewLog log(*v);
    record->dispatchEvent(CreatureEvent(CreatureEvent::CREATURE_DO_STAT_RAISE, true, false,
                                        {{"stats", eng::ValueList{eng::Value("Speed")}}}));
    record->dispatchEvent(CreatureEvent(
        CreatureEvent::CREATURE_DO_STAT_RAISE, true, false,
        {{"stats", eng::ValueList{eng::Value("Melee Attack"), eng::Value("Speed"), eng::Value("Accuracy")}}}));
    // A stat fall is sent among the others but has no line in the expected list: six events give
    // five lines.
    record->dispatchEvent(CreatureEvent(CreatureEvent::CREATURE_DO_STAT_FALL, true, false,
                                        {{"stats", eng::ValueList{eng::Value("Speed")}}}));
    record->dispatchEvent(CreatureEvent(CreatureEvent::CREATURE_XP_CHANGE_START, true, false, {{"amount", 12.7}}));
    // The hook is set between two otherwise similar events, so the first line is plain and the
    // second says "boosted". The amount stays 30 and is not multiplied by 1.5; the 12.7 before it
    // is cut to 12.
    CreatureServices::xpBoost = [] { return 1.5; };
    record->dispatchEvent(CreatureEvent(CreatureEvent::CREATURE_XP_CHANGE_START, true, false, {{"amount", 30}}));
    record->dispatchEvent(BattleEvent(BattleEvent::ENTITY_LOG_EVENT, true, false, {{"text", "Decisive Blow"}}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"<ownerName>'s Flofoxs Speed Stat rose",
                                                   "<ownerName>'s Flofoxs Melee Attack, Speed and Accuracy Stats rose",
                                                   "<ownerName>'s Flofox gained 12 xp!",
                                                   "<ownerName>'s Flofox gained a boosted 30 xp!", "Decisive Blow"}));
    v->cleanUp(true);
}

TEST_F(SideviewCreatureTest, EvolveShowsTheNextSpeciesWithoutDoublingListeners) {
    auto record = make(1, 1, 20);  // Dandylion evolves into Purrpetal
    auto v = view(record);
    // evolve() attaches the view to the same record again. Were the old listeners kept, the count
    // would grow with each evolution and every event would be handled twice.
    const std::size_t listeners = record->listenerCount();
    v->evolve();
    EXPECT_EQ(record->breed(), 2);
    EXPECT_EQ(v->display()->texture()->id(), record->creatureLibraryData()->sideViewName());
    EXPECT_DOUBLE_EQ(v->scaleX(), 2.0 / 3) << "the scale rule is applied again (it leaves a non-starter as it was)";
    EXPECT_EQ(record->listenerCount(), listeners);

    // This species has no new picture to show at level 20, so evolve() must leave the texture as
    // it is.
    auto fixed = make(1, 3, 20);
    auto w = view(fixed);
    auto before = w->display()->texture();
    w->evolve();
    EXPECT_EQ(w->display()->texture(), before);
    v->cleanUp(true);
    w->cleanUp(true);
}

TEST_F(SideviewCreatureTest, FullCleanUpLeavesNothingOnTheRecordOrTheScreen) {
    auto record = make(1, 3, 5);
    auto v = view(record);
    record->setStatusEffects(CreatureDataBase::STATUS_ASLEEP);
    EXPECT_TRUE(record->onKnockout);
    v->cleanUp(false);
    EXPECT_TRUE(v->statusIcons().empty());
    EXPECT_TRUE(v->display()) << "a partial clean-up keeps the sprite";
    // The record still holds the sleep bit, so attaching again rebuilds the icon from it with no
    // new status event.
    v->setCreatureData(record);
    EXPECT_EQ(v->statusIcons().size(), 1u);
    v->cleanUp(true);
    // A second full clean-up must do no harm, as the sprite and the callbacks are already gone by
    // then.
    v->cleanUp(true);
    EXPECT_FALSE(v->display());
    EXPECT_EQ(record->listenerCount(), 0u);
    EXPECT_FALSE(record->onKnockout);
    EXPECT_FALSE(record->onElementalWeaknessBoosted);
    EXPECT_FALSE(record->onHPRecover);
    EXPECT_EQ(field->numChildren(), 0u);
}

TEST_F(SideviewCreatureTest, TalentIconsRiseAndGoAndMayShowAgain) {
    auto record = make(1, 3, 5);
    auto v = view(record);
    v->x(100);
    v->y(50);
    // The view fills in this callback on the record, so calling it stands for the battle code
    // reporting a recovery. The icon starts 50 right of and 150 above the creature: 100 + 50 = 150
    // and 50 - 150 = -100.
    record->onHPRecover();
    auto icon = v->talentIcon(SideviewCreatureBattle::HEALTH_RECOVERY);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->parent(), field.get());
    EXPECT_DOUBLE_EQ(icon->x, 150);
    EXPECT_DOUBLE_EQ(icon->y, -100);
    record->onHPRecover();
    EXPECT_EQ(v->talentIcon(SideviewCreatureBattle::HEALTH_RECOVERY), icon) << "one of a kind at a time";
    run(3.02);
    EXPECT_FALSE(v->talentIcon(SideviewCreatureBattle::HEALTH_RECOVERY));
    EXPECT_FALSE(icon->parent());
    // The icon has left the scene, but the test's own pointer keeps it readable: 50 - 250 = -200.
    EXPECT_NEAR(icon->y, -200, 1e-9) << "it ended 250 above the creature";
    record->onHPRecover();
    EXPECT_TRUE(v->talentIcon(SideviewCreatureBattle::HEALTH_RECOVERY));
    record->onKnockout();
    // The knockout icon hangs on the engine's root, unlike the recovery icon, which is a child of
    // the field.
    EXPECT_EQ(v->talentIcon(SideviewCreatureBattle::KNOCKOUT)->parent(), engine->root().get());
    v->cleanUp(true);
}

}  // namespace
