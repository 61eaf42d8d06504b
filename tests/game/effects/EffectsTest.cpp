/*
 * Plays the battle effects on the display fixture and checks that they look right, end on time and
 * leave nothing behind. Two layers are covered: single clips and sprites, which are built
 * directly, and whole compositions, which are built directly or started from a spawn code through
 * SideviewCreature::onEnvironmentSpawn(). Effects remove themselves as engine time passes, so
 * tests start one, call run(), and then read the live counters and the children of the field.
 * Those counters are shared by all effects of a kind, so a test must let earlier effects finish
 * before it counts again.
 */
#include "../display/DisplayFixture.h"
#include "effects/AstralSprite.h"
#include "effects/BlazeClip.h"
#include "effects/CrystalThrow.h"
#include "effects/DarkSmoke.h"
#include "effects/EarthquakeClip.h"
#include "effects/Ember.h"
#include "effects/IceHit.h"
#include "effects/IceShardClip.h"
#include "effects/LightningStrike.h"
#include "effects/MoveAstralBlast.h"
#include "effects/MoveArcaneFlame.h"
#include "effects/MoveBigWave.h"
#include "effects/MoveDarkCloud.h"
#include "effects/MoveDrainingVenom.h"
#include "effects/MoveEarthquake.h"
#include "effects/MoveFirePillar.h"
#include "effects/MoveGust.h"
#include "effects/MoveHail.h"
#include "effects/MoveIceDrill.h"
#include "effects/MoveIceExplosion.h"
#include "effects/MoveIceShardSmash.h"
#include "effects/MoveLargerFlame.h"
#include "effects/MoveLightningStrike.h"
#include "effects/MoveMudAttack.h"
#include "effects/MoveNoxiousBlast.h"
#include "effects/MoveOvergrowth.h"
#include "effects/MovePoisonAttck.h"
#include "effects/MoveRockSmash.h"
#include "effects/MoveSandAttack.h"
#include "effects/MoveScreech.h"
#include "effects/MoveSmallFlame.h"
#include "effects/MoveSonar.h"
#include "effects/MoveStaticShock.h"
#include "effects/MoveTerrify.h"
#include "effects/MoveWaterSplash.h"
#include "effects/MoveWatergun.h"
#include "effects/OvergrowthClip.h"
#include "effects/PurpleCirclePlain.h"
#include "effects/ScreenSmoke.h"
#include "creatureinfo/sideview/SpawnCodes.h"
#include "effects/WaterSplash.h"
#include "library/MoveLibraryData.h"

using namespace displaytest;

namespace {

class EffectsTest : public DisplayFixture {
protected:
    // The counters find what the field's child count cannot, such as a piece that is off screen or
    // hung on another node but still running.
    void expectAllGone() {
        EXPECT_EQ(MoveComposition::activeCount(), 0);
        EXPECT_EQ(SpriteEffectBase::liveCount(), 0);
        EXPECT_EQ(AtlasEffectClip::liveCount(), 0);
        EXPECT_EQ(field->numChildren(), 0u);
    }
};

using Maker = std::function<void(const eng::NodePtr&, double)>;
template <class T>
Maker maker() {
    // The composition is a local that dies as soon as the call returns. It must therefore keep
    // itself going and clear up with no owner, which is how the tests below use it.
    return [](const eng::NodePtr& p, double s) { T c(p, s); };
}

TEST_F(EffectsTest, EveryCompositionPlaysMirroredOrNotAndRemovesItself) {
    const std::vector<std::pair<std::string, Maker>> all = {
        {"IceDrill", maker<MoveIceDrill>()},         {"Terrify", maker<MoveTerrify>()},
        {"ArcaneFlame", maker<MoveArcaneFlame>()},   {"BigWave", maker<MoveBigWave>()},
        {"PoisonAttck", maker<MovePoisonAttck>()},   {"MudAttack", maker<MoveMudAttack>()},
        {"LightningStrike", maker<MoveLightningStrike>()}, {"Gust", maker<MoveGust>()},
        {"Screech", maker<MoveScreech>()},           {"Hail", maker<MoveHail>()},
        {"RockSmash", maker<MoveRockSmash>()},       {"SandAttack", maker<MoveSandAttack>()},
        {"Watergun", maker<MoveWatergun>()},         {"SmallFlame", maker<MoveSmallFlame>()},
        {"FirePillar", maker<MoveFirePillar>()},     {"StaticShock", maker<MoveStaticShock>()},
        {"AstralBlast", maker<MoveAstralBlast>()},   {"DarkCloud", maker<MoveDarkCloud>()},
        {"Earthquake", maker<MoveEarthquake>()},     {"IceShardSmash", maker<MoveIceShardSmash>()},
        {"Overgrowth", maker<MoveOvergrowth>()},     {"Sonar", maker<MoveSonar>()},
        {"DrainingVenom", maker<MoveDrainingVenom>()}, {"LargerFlame", maker<MoveLargerFlame>()},
        {"NoxiousBlast", maker<MoveNoxiousBlast>()}, {"IceExplosion", maker<MoveIceExplosion>()},
        {"WaterSplash", maker<MoveWaterSplash>()},
    };
    // Guards the table itself: an entry lost in an edit would otherwise just go untested.
    ASSERT_EQ(all.size(), 27u);
    for (const auto& [name, make] : all) {
        // -2/3 is the scale of a flipped starter. The container takes the sign alone and becomes
        // -1, not -2/3.
        for (double scale : {1.0, -2.0 / 3}) {
            make(field, scale);
            // Some compositions do not show their container at once, so the count is taken a
            // little after the start.
            run(0.2);
            ASSERT_EQ(field->numChildren(), 1u) << name << ": its container is on screen";
            EXPECT_EQ(field->childAt(0)->scaleX, scale < 0 ? -1 : 1) << name;
            run(5);
            EXPECT_EQ(MoveComposition::activeCount(), 0) << name;
            EXPECT_EQ(field->numChildren(), 0u) << name << " left its container";
            run(1.5);  // pieces moving unseen finish
            EXPECT_EQ(SpriteEffectBase::liveCount(), 0) << name;
            EXPECT_EQ(AtlasEffectClip::liveCount(), 0) << name;
        }
    }
}

// One class tests for below 0 and the other for 0 or below. Merging the two into one shared test
// would turn one of them around at exactly 0.
TEST_F(EffectsTest, TheTwoFacingTestsDifferOnlyForAScaleOfZero) {
    MoveSonar below(field, 0);   // below 0: unmirrored
    MoveDarkCloud atOrBelow(field, 0);  // 0 or below: mirrored
    run(0.2);
    EXPECT_EQ(below.container()->scaleX, 1);
    EXPECT_EQ(atOrBelow.container()->scaleX, -1);
}

TEST_F(EffectsTest, ClipEndedCompositionsEndWithTheirClipsReport) {
    // lo is a time at which the composition must still be active, hi one by which it must have
    // ended. Rock smash, for example, is still running at 1.35 s and over by 1.5 s.
    struct Case {
        Maker make;
        double lo, hi;
    };
    for (auto [make, lo, hi] : std::vector<Case>{{maker<MoveLightningStrike>(), 0.85, 1.0},
                                                 {maker<MoveEarthquake>(), 0.85, 1.0},
                                                 {maker<MoveIceExplosion>(), 0.22, 0.32},
                                                 {maker<MoveRockSmash>(), 1.35, 1.5}}) {
        make(field, 1);
        run(lo);
        EXPECT_EQ(MoveComposition::activeCount(), 1) << lo;
        // The clock already stands at lo, so only the rest is run and the total is hi.
        run(hi - lo);
        EXPECT_EQ(MoveComposition::activeCount(), 0) << hi;
        // Drains pieces that outlast the composition, since the next case reads the same shared
        // counter.
        run(1);
    }
}

TEST_F(EffectsTest, ClipsShareTheirAtlasAndFreeItWithTheLastOne) {
    auto& reg = engine->textures();
    auto a = std::make_shared<Ember>(field, 10, 20.7);
    auto b = std::make_shared<Ember>(field, 30, 40);
    EXPECT_EQ(a->y(), 20);
    auto atlas = reg.atlas("flameclip");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(a->transform()->frameCount(), atlas->frames().size());
    EXPECT_EQ(a->transform()->frameTexture(1), atlas->frame("flame test1 instance 10001"));
    a->cleanUp();
    // The second call must not give up the atlas again. If it did, it would use up the share held
    // by b, and the check below would find the atlas gone while b still shows it.
    a->cleanUp();
    EXPECT_EQ(reg.atlas("flameclip"), atlas) << "the other flame still shows it";
    b->cleanUp();
    EXPECT_FALSE(reg.atlas("flameclip"));
    Ember again(field, 0, 0);
    EXPECT_TRUE(reg.atlas("flameclip")) << "made again from its picture";
    again.cleanUp();

    // Frame 0 is not reported at the start; a clip removes itself by its own rule.
    IceHit hit(field, 0, 0, [] {});
    EXPECT_EQ(hit.transform()->currentFrame(), 0);
    run(0.26);
    EXPECT_TRUE(hit.removed());
    // The ice hit frees its atlas when it removes itself, while the water splash below keeps its
    // own after removal. This is a difference between the classes, not a matter of timing.
    EXPECT_TRUE(reg.atlas("icehit") == nullptr);
    WaterSplash splash(field, 0, 0);
    run(0.41);
    EXPECT_TRUE(splash.removed());
    EXPECT_TRUE(reg.atlas("watersplashclip")) << "the splash keeps its atlas";
}

TEST_F(EffectsTest, LightningFadesAtFrameSixAndEarthquakeHoldsFrameSixteen) {
    int done = 0;
    LightningStrike bolt(field, 0, 0, [&] { ++done; });
    run(0.45);
    EXPECT_LT(bolt.alpha(), 2);
    run(0.5);
    // The bolt reports its end but stays until cleanUp() is called. The earthquake clip below does
    // both at once, so code that owns one cannot be copied unchanged for the other.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(bolt.removed()) << "it waits for its owner";
    bolt.cleanUp();

    int quake = 0;
    EarthquakeClip e(field, 0, 0, [&] { ++quake; });
    run(0.42);
    EXPECT_EQ(e.transform()->currentFrame(), 16);
    // Frame 16 shows at 0.42 s and again at 0.72 s, so the clip is held there; the report comes by
    // 0.97 s.
    run(0.3);
    EXPECT_EQ(e.transform()->currentFrame(), 16);
    EXPECT_EQ(quake, 0);
    run(0.25);
    EXPECT_EQ(quake, 1);
    EXPECT_TRUE(e.removed());

    OvergrowthClip vine(field, 0, 0, -1, 1, 20);
    run(1.0);
    EXPECT_EQ(vine.transform()->currentFrame(), 15) << "stopped at frame 15";
    EXPECT_EQ(vine.transform()->scaleX, -1);
    // The vine is already stopped on its last shown frame, so its removal has to come from a timer
    // and not from reaching a later frame.
    run(0.55);
    EXPECT_TRUE(vine.removed());
}

TEST_F(EffectsTest, SpriteEffectMotions) {
    DarkSmoke delayed(field, 205.7, -10.4);
    EXPECT_EQ(delayed.sprite()->x, 205);
    EXPECT_EQ(delayed.sprite()->y, -10);
    // The delay comes before the 0.5 s of movement. The smoke is hidden at 0.29 s, visible at 0.34
    // s, ends at 0.8 s and is gone when checked at 0.94 s.
    delayed.tween(0.5, {{"delay", 0.3}, {"x", 300}});
    run(0.29);
    EXPECT_EQ(delayed.sprite()->alpha, 0);
    run(0.05);
    EXPECT_EQ(delayed.sprite()->alpha, 1);
    run(0.6);
    EXPECT_FALSE(delayed.sprite());

    DarkSmoke loiter(field, 100, 100);
    loiter.defaultScale(4);
    loiter.inAndLoiterAndFadeOut(0.8);
    EXPECT_DOUBLE_EQ(loiter.sprite()->alpha, 0.8);
    run(1.21);
    EXPECT_NEAR(loiter.sprite()->scaleX, 4, 1e-9);
    // The place is checked as a range because the smoke drifts: up to 10 to either side, and from
    // 5 above to 15 below its start.
    EXPECT_LE(std::abs(loiter.sprite()->x - 100), 10);
    EXPECT_GE(loiter.sprite()->y, 95);
    EXPECT_LE(loiter.sprite()->y, 115);
    run(0.12);
    EXPECT_FALSE(loiter.sprite());

    IceShardClip shard(field, 0, 0, 1.5);
    // Only y is tweened, so the angle given at construction must still be there halfway through.
    shard.tween(0.2, {{"y", 70}});
    run(0.1);
    EXPECT_DOUBLE_EQ(shard.sprite()->rotation, 1.5);

    BlazeClip blaze(field, 260, 240);
    auto pivot = PivotSprite::texturePivot(blaze.sprite()->texture().get());
    ASSERT_TRUE(pivot);
    EXPECT_EQ(pivot->y, blaze.sprite()->texture()->height()) << "stands on its bottom edge";
    run(1.25);
    EXPECT_TRUE(blaze.sprite());
    run(0.1);
    EXPECT_FALSE(blaze.sprite());

    AstralSprite star(field, 0, 0);
    // The middle of the star's life: it has turned by 4 and is nearly opaque. Another half second
    // ends it.
    run(0.53);
    EXPECT_NEAR(star.sprite()->rotation, 4, 1e-9);
    EXPECT_GT(star.sprite()->alpha, 0.8) << "faded in over the first half";
    run(0.5);
    EXPECT_FALSE(star.sprite());

    PurpleCirclePlain hoop(field, 0, 0);
    EXPECT_EQ(hoop.sprite()->scaleX, 1);
    // The default scale is a setting that waits for a motion to use it. Until then the sprite
    // itself stays at 1.
    EXPECT_EQ(hoop.defaultScale(), 0.1);
    hoop.delayToFadeOut();
    run(1.2);
    // All six effect objects of this test are still in scope here, so a live count of 0 means that
    // no effect is playing, not that the objects were destroyed.
    expectAllGone();
}

TEST_F(EffectsTest, EverySpawnCodeStartsItsEffectsAndLeavesNothing) {
    auto left = view(make(2, 3, 5));
    auto right = view(make(1, 3, 5));
    left->flipCreature();
    ASSERT_EQ(SpawnCodes::codes().size(), 79u);
    // All codes are started from both facings with no time between them, so effects that share
    // atlases and counters also overlap. Seven seconds then have to clear every one.
    for (int code : SpawnCodes::codes()) {
        right->onEnvironmentSpawn(code, 0, 0, nullptr);
        left->onEnvironmentSpawn(code, 0, 0, nullptr);
    }
    run(7);
    EXPECT_EQ(MoveComposition::activeCount(), 0);
    EXPECT_EQ(SpriteEffectBase::liveCount(), 0);
    EXPECT_EQ(AtlasEffectClip::liveCount(), 0);
    EXPECT_EQ(field->numChildren(), 2u) << "only the two creatures";
    EXPECT_EQ(engine->root()->numChildren(), 2u) << "camera and field";

    const std::size_t before = backend->callsOf("play").size();
    // These codes have no effect: they must add no node and play no sound, and must not fail
    // either.
    for (int code : {0, 4, 5, 26, 27, 28, 84, 126}) right->onEnvironmentSpawn(code, 0, 0, nullptr);
    EXPECT_EQ(field->numChildren(), 2u);
    EXPECT_EQ(backend->callsOf("play").size(), before);
    left->cleanUp(true);
    right->cleanUp(true);
}

TEST_F(EffectsTest, HitFlashesGrowOnTheSideTheCreatureFaces) {
    auto right = view(make(1, 3, 5));
    right->onEnvironmentSpawn(1, 100, -20, nullptr);
    // Child 0 is the creature's sprite, so the flash is child 1. Further down the flash has gone
    // and two creatures stand there, which makes the red flash child 2.
    auto flash = field->childAt(1);
    EXPECT_DOUBLE_EQ(flash->x, -220);
    EXPECT_DOUBLE_EQ(flash->y, 140);
    run(0.1);
    EXPECT_GT(flash->scaleX, 0);
    run(0.12);
    EXPECT_FALSE(flash->parent()) << "removed once grown";
    EXPECT_NEAR(flash->scaleX, 1, 1e-9);

    auto starter = view(make(2, 1, 5));
    starter->flipCreature();
    starter->onEnvironmentSpawn(70, 100, -20, nullptr);
    auto red = field->childAt(2);
    // The same offset of 100 gives -220 for the unflipped creature and 220 for the flipped one, so
    // the flash follows the facing.
    EXPECT_DOUBLE_EQ(red->x, 220);
    EXPECT_DOUBLE_EQ(red->red, 2);
    // Code 70 grows for about half a second, where code 1 above is done within 0.22 s.
    run(0.49);
    EXPECT_LT(red->scaleX, -1.5) << "twice as wide, mirrored";
    run(0.03);
    EXPECT_FALSE(red->parent());
    right->cleanUp(true);
    starter->cleanUp(true);
}

TEST_F(EffectsTest, SoundsAtOnceAndFramesLater) {
    auto v = view(make(1, 3, 5));
    v->onEnvironmentSpawn(107, 0, 0, nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"waterrush1"});
    run(0.15);
    EXPECT_EQ(sounds().size(), 1u);
    // The splash sounds follow the first one between 0.15 and 0.25 s after the start, all three by
    // the same check.
    run(0.1);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"waterrush1", "watersplashimpact", "watersplashimpact",
                                                  "watersplashimpact"}));
    const std::size_t shown = field->numChildren();
    v->onEnvironmentSpawn(124, 0, 0, nullptr);
    EXPECT_EQ(sounds().back(), "swoopairstrike");
    EXPECT_EQ(field->numChildren(), shown) << "124 shows nothing";
    v->cleanUp(true);
}

TEST_F(EffectsTest, FogGetsTheDarkCloudEverythingElseTheNoxiousBlast) {
    auto v = view(make(1, 3, 5));
    auto fog = std::make_shared<MoveLibraryData>();
    fog->name = "Fog";
    // These compositions hang on the root and not on the field. The helper adds up the children of
    // every root node in camera group 2 except the field, which leaves the pieces of the effect.
    auto countSmokes = [&] {
        int n = 0;
        for (auto& c : engine->root()->children())
            if (c->cameraGroup == 2 && c != field) n += static_cast<int>(c->numChildren());
        return n;
    };
    v->onEnvironmentSpawn(146, 0, 0, fog);
    EXPECT_EQ(countSmokes(), 15) << "the dark cloud's smokes, at once";
    // The cloud must be over before the second spawn, or its smokes would be counted as part of
    // the blast.
    run(1.1);
    // A null move is allowed and gets the same effect as any move not named "Fog".
    v->onEnvironmentSpawn(146, 0, 0, nullptr);
    EXPECT_EQ(countSmokes(), 0) << "the noxious blast starts 0.1 s later";
    run(0.15);
    EXPECT_GE(countSmokes(), 2) << "its two rings";
    v->cleanUp(true);
}

TEST_F(EffectsTest, AstralPairsStandInTheCreaturesOwnNode) {
    auto v = view(make(1, 3, 5));
    v->onEnvironmentSpawn(170, 0, 0, nullptr);
    run(0.45);
    // The first sprite appears between 0.45 and 0.55 s and the second by 0.95 s, 20 further along.
    // As children of the creature's sprite they take on its position, scale and flip.
    EXPECT_EQ(v->display()->numChildren(), 0u);
    run(0.1);
    ASSERT_EQ(v->display()->numChildren(), 1u);
    EXPECT_DOUBLE_EQ(v->display()->childAt(0)->x, 200);
    EXPECT_DOUBLE_EQ(v->display()->childAt(0)->y, -30);
    run(0.4);
    ASSERT_EQ(v->display()->numChildren(), 2u);
    EXPECT_DOUBLE_EQ(v->display()->childAt(1)->x, 220);
    run(1.1);
    EXPECT_EQ(v->display()->numChildren(), 0u);
    v->cleanUp(true);
}

TEST_F(EffectsTest, CrystalThrowSucceedsOrFailsAndCallsBackWithItself) {
    for (std::string name : {"catch_success", "catch_fail"}) {
        // Clears the sounds of the previous round, so the lists below start from this throw.
        backend->clearCalls();
        std::shared_ptr<CrystalThrow> received;
        auto t = std::make_shared<CrystalThrow>([&](const std::shared_ptr<CrystalThrow>& c) { received = c; }, 0, 2, name);
        EXPECT_EQ(t->crystal()->parent(), engine->root().get());
        EXPECT_DOUBLE_EQ(t->crystal()->y, 200);
        EXPECT_EQ(sounds(), std::vector<std::string>{"CuteAppearance"});
        // By now the outcome shows in the orb's tint and the last sound, but the callback has not
        // been called. It comes within the next two seconds.
        run(1.9);
        ASSERT_TRUE(t->orb());
        EXPECT_EQ(t->orb()->red, name == "catch_fail" ? 5 : 1);
        EXPECT_EQ(sounds().back(), name == "catch_fail" ? "poisonsound" : "guard2");
        EXPECT_FALSE(received);
        run(2);
        // The callback passes the throw itself, so the receiver can read its name and decide when
        // to clean up.
        ASSERT_EQ(received, t);
        EXPECT_EQ(received->name, name);
        EXPECT_TRUE(t->crystal()->parent()) << "the crystal stays until cleaned up";
        t->cleanUp();
        t->cleanUp();
        EXPECT_FALSE(t->crystal());
        EXPECT_FALSE(t->orb());
        EXPECT_EQ(engine->root()->numChildren(), 2u);
    }
    // Dropped before its end: the sequence takes its sprites away when it ends.
    { auto lost = std::make_shared<CrystalThrow>(nullptr, 0, 2, "catch_fail"); }
    // That throw had a null callback and no owner. Four seconds are longer than the whole
    // sequence, so the camera and the field must be all that is left on the root.
    run(4);
    EXPECT_EQ(engine->root()->numChildren(), 2u);
}

TEST_F(EffectsTest, ScreenSmokePuffsUntilCleanedUpAndLeavesOtherListeners) {
    // Only the sign counts here too, and 0 goes with the mirrored side: 0.5 gives 1, while -0.2
    // and 0 give -1.
    for (auto [scale, expected] : std::vector<std::pair<double, double>>{{0.5, 1}, {-0.2, -1}, {0, -1}}) {
        ScreenSmoke s(field, scale, 2);
        EXPECT_EQ(s.container()->scaleX, expected);
        s.onCleanUp();
    }
    int other = 0;
    // The smoke works off the same signal. Stopping it must take away its own listener and leave
    // this one, which has another owner and name.
    engine->onPreRender().add(this, "other", [&] { ++other; });
    auto stop = ScreenSmoke::start(field, 1, 2);
    run(1);
    auto container = field->childAt(0);
    ASSERT_TRUE(container);
    EXPECT_GT(container->numChildren(), 3u);
    stop();
    // stop() removes the container at once, puffs included, without waiting for them to fade.
    EXPECT_EQ(field->numChildren(), 0u);
    const int before = other;
    run(0.5);
    // Half a second gives 50 calls, so the fixture runs 100 frames a second and the listener
    // missed none.
    EXPECT_EQ(other, before + 50);
    // The listener refers to a local variable, so it must be gone before the test returns.
    engine->onPreRender().remove(this, "other");
    // Puffs taken off the screen still run to their end, and the live count reaches 0 only after
    // that.
    run(1.5);
    EXPECT_EQ(SpriteEffectBase::liveCount(), 0);
}

}  // namespace
