/*
 * Turns a numeric animation code into effects and sounds for one creature. spawn() reads the
 * facing from the display's scaleX, then a single switch picks the composition, the node it hangs
 * in and the sounds. holder() and root() find that node from the display, while hitFlash() and
 * astral() put together the effects that need more than one call. Nothing is remembered between
 * calls, and a creature without a display gets neither picture nor sound.
 */
#include "creatureinfo/sideview/SpawnCodes.h"

#include "creatureinfo/CreatureTweens.h"
#include "creatureinfo/sideview/SideviewCreatureBase.h"
#include "effects/AstralSprite.h"
#include "effects/EffectTextures.h"
#include "effects/MoveArcaneFlame.h"
#include "effects/MoveAstralBlast.h"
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
#include "engine/scene/NodeTweens.h"
#include "library/MoveLibraryData.h"
#include "utils/media/SoundManager.h"

namespace {

// The node that holds the creature's sprite (in a battle, both sides' creatures).
eng::NodePtr holder(SideviewCreatureBase& aCreature) {
    // Gives null when there is no display. hitFlash() tests for that null, and spawn() has checked
    // the display before it passes the result to a composition.
    return aCreature.display() ? aCreature.display()->parentPtr() : nullptr;
}

// The root of the scene the creature hangs in.
eng::NodePtr root(SideviewCreatureBase& aCreature) {
    if (!aCreature.display()) return nullptr;
    eng::Node* r = aCreature.display()->root();
    // Node::root() yields a bare pointer, so shared_from_this() turns it into an owning one that
    // keeps the root alive while it is in use. This needs a root that a shared_ptr already owns.
    return r ? r->shared_from_this() : nullptr;
}

// Grows a flash from nothing to full size while it fades out, then removes it. With aRed, true for
// code 70 alone, the flash is tinted, ends twice as wide and lasts 0.5 instead of 0.2. Without a
// holder nothing is shown, though the sounds in spawn() still play.
void hitFlash(SideviewCreatureBase& aCreature, int aX, int aY, bool aRed) {
    auto parent = holder(aCreature);
    if (!parent) return;
    // A negative scaleX marks a mirrored creature; the flash's place and width are mirrored with
    // it.
    const bool left = aCreature.display()->scaleX < 0;
    auto flash = PivotSprite::create(EffectTextures::plain("battle_flash1"));
    // The tween below is given end values only, so the starting scale and alpha have to be set
    // here.
    flash->scaleX = flash->scaleY = 0;
    flash->alpha = 1;
    if (aRed) flash->setColour(2, 0.5, 0.5);
    const double s = left ? -1 : 1;
    // An aX of 100 gives x = 220 for a mirrored creature and -220 otherwise. aY is not mirrored:
    // 10 gives y = 170 on both sides.
    flash->x = left ? 320 - aX : -320 + aX;
    flash->y = 160 + aY;
    parent->addChild(flash);
    // Held weakly so that a running flash does not keep the creature's view alive. The callback
    // holds the flash itself strongly, so the sprite lasts until the tween is done.
    std::weak_ptr<SideviewCreatureBase> view = aCreature.weak_from_this();
    CreatureTweens::manager()
        .to(flash.get(), aRed ? 0.5 : 0.2,
            {eng::nodeProp(flash, eng::NodeProp::ScaleX, aRed ? 2 * s : s), eng::nodeProp(flash, eng::NodeProp::ScaleY, 1),
             eng::nodeProp(flash, eng::NodeProp::Alpha, 0)})
        ->onComplete([view, flash] {
            // The view may have gone before the tween ends; the flash then has to be taken off its
            // parent directly, or it would stay in the scene.
            if (auto v = view.lock())
                v->removeEffect(flash);
            else
                flash->removeFromParent();
        });
}

// Adds one astral sprite at a fixed offset, started after aDelay. It goes on the display itself,
// not on the display's parent as the hit flash does.
void astral(SideviewCreatureBase& aCreature, int aX, int aY, double aDelay) {
    if (!aCreature.display()) return;
    aCreature.createFancySprite(
        aCreature.display(), aX, aY,
        [](const eng::NodePtr& aNode, int x, int y) { return std::make_shared<AstralSprite>(aNode, x, y); }, 0, aDelay);
}

}  // namespace

// Lists the case labels of the switch in spawn(). Nothing ties the two together, so a new case has
// to be added in both places. The list is built on the first call and the reference stays valid
// afterwards.
const std::vector<int>& SpawnCodes::codes() {
    static const std::vector<int> c = {1, 2, 3, 6, 7, 20, 21, 22, 23, 24, 25, 29, 30, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 80, 81, 82, 83, 85, 86, 87, 88, 100, 101, 102, 103, 104, 105, 106, 107, 120, 121, 122, 123, 124, 125, 127, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 170, 171, 172, 173, 174, 175};
    return c;
}

// aX and aY matter to the hit flash codes only (1, 2, 3, 6 and 70); the other effects use their
// own positions. aMove is read for code 146 alone. Codes 3, 7, 170, 174 and 175 play no sound, and
// 124 plays a sound with no picture.
void SpawnCodes::spawn(SideviewCreatureBase& aCreature, int aCode, int aX, int aY,
                       const std::shared_ptr<MoveLibraryData>& aMove) {
    if (!aCreature.display()) return;
    // Passed on with its size as well as its sign, so a composition receives the display's actual
    // scaleX and not just 1 or -1.
    const double facing = aCreature.display()->scaleX;
    auto& sounds = SoundManager::sounds();
    switch (aCode) {
    // The comparison with 70 is false for these codes and for 3, so they get the plain, short
    // flash.
    case 1:
    case 2:
    case 6:
        hitFlash(aCreature, aX, aY, aCode == 70);
        sounds.playSound("slapsound");
        break;
    case 3:
        hitFlash(aCreature, aX, aY, aCode == 70);
        break;
    // The one code for which the comparison is true: a tinted flash, with two sounds started
    // together.
    case 70:
        hitFlash(aCreature, aX, aY, aCode == 70);
        sounds.playSound("slapsound");
        sounds.playSound("DarkGleam");
        break;
    case 7:
        MoveDarkCloud(holder(aCreature), facing);
        break;
    // Same composition as 22 and 24, but the impact sound waits 30 frames here instead of playing
    // at once.
    case 20:
    case 21:
        MoveStaticShock(holder(aCreature), facing);
        sounds.playSoundAtFrame("powersurgeimpact1", 30);
        break;
    case 22:
    case 24:
        MoveStaticShock(holder(aCreature), facing);
        sounds.playSound("powersurgeimpact1");
        break;
    case 23:
        MoveStaticShock(holder(aCreature), facing);
        sounds.playSound("jolt3");
        break;
    case 25:
    case 29:
        MoveLightningStrike(holder(aCreature), facing);
        sounds.playSound("thunderbolt2");
        sounds.playSoundAtFrame("Lightningstrike", 15);
        break;
    // The same sound is started twice, at once and again at frame 15, where 25 and 29 open with a
    // different one.
    case 30:
        MoveLightningStrike(holder(aCreature), facing);
        sounds.playSound("Lightningstrike");
        sounds.playSoundAtFrame("Lightningstrike", 15);
        break;
    // Hangs in the holder and adds a second sound at frame 27; code 48 shows the same composition
    // from the scene root with the first sound only.
    case 40:
        MoveOvergrowth(holder(aCreature), facing);
        sounds.playSound("Slithersound");
        sounds.playSoundAtFrame("uprootimpact", 27);
        break;
    case 41:
    case 42:
    case 43:
    case 44:
    case 46:
        MoveRockSmash(holder(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    case 45:
        MoveDrainingVenom(holder(aCreature), facing);
        sounds.playSound("drainingvenom");
        break;
    case 47:
        MovePoisonAttck(holder(aCreature), facing);
        sounds.playSound("poisonsound");
        break;
    case 48:
        MoveOvergrowth(root(aCreature), facing);
        sounds.playSound("Slithersound");
        break;
    case 49:
    case 55:
        MoveMudAttack(holder(aCreature), facing);
        sounds.playSound("mudslidesound");
        break;
    // Shows the same composition as 45 with another sound, so the picture alone does not tell the
    // two codes apart.
    case 50:
        MoveDrainingVenom(holder(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    // Three compositions start together under one sound. The first two hang in the holder and the
    // last in the scene root, so they do not share a parent.
    case 51:
        MoveRockSmash(holder(aCreature), facing);
        MoveDrainingVenom(holder(aCreature), facing);
        MoveOvergrowth(root(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    case 52:
        MoveOvergrowth(root(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    case 53:
        MoveEarthquake(root(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    case 54:
        MoveSandAttack(holder(aCreature), facing);
        sounds.playSound("rocksmash");
        break;
    case 60:
        MoveLargerFlame(root(aCreature), facing);
        sounds.playSound("firepillar");
        break;
    case 61:
        MoveSmallFlame(root(aCreature), facing);
        sounds.playSound("burn");
        break;
    case 62:
    case 68:
        MoveSmallFlame(root(aCreature), facing);
        sounds.playSound("pyrofist");
        break;
    case 63:
        MoveFirePillar(root(aCreature), facing);
        sounds.playSound("firepillar");
        break;
    // The two compositions have different parents: the flame hangs in the scene root and the cloud
    // in the holder.
    case 64:
        MoveSmallFlame(root(aCreature), facing);
        MoveDarkCloud(holder(aCreature), facing);
        sounds.playSound("heatwave");
        break;
    case 65:
    case 66:
        MoveLargerFlame(root(aCreature), facing);
        sounds.playSound("inferno");
        break;
    case 67:
        MoveFirePillar(root(aCreature), facing);
        sounds.playSound("inferno");
        break;
    case 69:
        MoveDarkCloud(holder(aCreature), facing);
        sounds.playSound("smokescreen");
        break;
    case 80:
        MoveIceShardSmash(holder(aCreature), facing);
        sounds.playSound("cryofist");
        sounds.playSoundAtFrame("iceshard", 20);
        break;
    case 81:
        MoveIceDrill(holder(aCreature), facing);
        sounds.playSound("snowstorm");
        break;
    case 82:
    case 86:
        MoveIceShardSmash(holder(aCreature), facing);
        sounds.playSound("cryofist");
        break;
    case 83:
        MoveIceExplosion(holder(aCreature), facing);
        sounds.playSound("cryofist");
        break;
    case 85:
        MoveHail(holder(aCreature), facing);
        sounds.playSound("snowstorm");
        break;
    case 87:
        MoveIceDrill(holder(aCreature), facing);
        sounds.playSound("icedrill");
        break;
    case 88:
        MoveIceShardSmash(holder(aCreature), facing);
        sounds.playSound("iceshard");
        break;
    case 100:
        MoveWaterSplash(holder(aCreature), facing);
        sounds.playSound("whoosh1");
        break;
    case 101:
        MoveWatergun(holder(aCreature), facing);
        sounds.playSound("whoosh1");
        sounds.playSoundAtFrame("watersplashimpact", 24);
        break;
    case 102:
        MoveWatergun(holder(aCreature), facing);
        sounds.playSound("watercanon");
        sounds.playSoundAtFrame("watersplashimpact", 22);
        break;
    case 103:
        MoveBigWave(holder(aCreature), facing);
        sounds.playSound("watertidalwavelarge");
        sounds.playSoundAtFrame("watersplashimpact", 23);
        break;
    case 104:
        MoveBigWave(holder(aCreature), facing);
        sounds.playSound("waterthump1");
        sounds.playSoundAtFrame("watersplashimpact", 32);
        break;
    case 105:
    case 106:
        MoveWatergun(holder(aCreature), facing);
        sounds.playSound("waterrush1");
        sounds.playSoundAtFrame("watersplashimpact", 24);
        break;
    // One wave with three impacts, at frames 16, 19 and 24, so the gaps between them are 3 and 5
    // frames.
    case 107:
        MoveBigWave(holder(aCreature), facing);
        sounds.playSound("waterrush1");
        sounds.playSoundAtFrame("watersplashimpact", 16);
        sounds.playSoundAtFrame("watersplashimpact", 19);
        sounds.playSoundAtFrame("watersplashimpact", 24);
        break;
    case 120:
    case 122:
        MoveGust(holder(aCreature), facing);
        sounds.playSound("whirldwindsound");
        break;
    case 121:
        MoveGust(holder(aCreature), facing);
        sounds.playSound("typhoonsound");
        break;
    case 123:
    case 125:
        MoveGust(holder(aCreature), facing);
        sounds.playSound("gustsound");
        break;
    // Sound only; no composition is started for this code.
    case 124:
        sounds.playSound("swoopairstrike");
        break;
    case 127:
        MoveSonar(holder(aCreature), facing);
        sounds.playSound("DarkGleam");
        break;
    case 140:
    case 141:
        MoveTerrify(root(aCreature), facing);
        sounds.playSound("DreamBubble");
        break;
    case 142:
        MoveTerrify(root(aCreature), facing);
        sounds.playSound("DreadfulRealization");
        sounds.playSoundAtFrame("SilentDoom", 35);
        break;
    case 143:
        MoveScreech(root(aCreature), facing);
        sounds.playSound("EpicTwinkle");
        break;
    // The slaps come at frames 35 and 50, 15 frames apart, over the sound that starts at once.
    case 144:
        MoveTerrify(root(aCreature), facing);
        sounds.playSound("CreepyAura");
        sounds.playSoundAtFrame("slapsound", 35);
        sounds.playSoundAtFrame("slapsound", 50);
        break;
    case 145:
        MoveArcaneFlame(root(aCreature), facing);
        sounds.playSound("CreepyAura");
        break;
    case 146:
        // The only choice made by move name instead of by code. The match is exact and
        // case-sensitive, and a null aMove takes the other branch. Both branches share the sound
        // below.
        if (aMove && aMove->name == "Fog")
            MoveDarkCloud(root(aCreature), facing);
        else
            MoveNoxiousBlast(root(aCreature), facing);
        sounds.playSound("Hiss2");
        break;
    case 147:
        MoveTerrify(root(aCreature), facing);
        sounds.playSound("DreadfulRealization");
        break;
    case 148:
        MoveTerrify(root(aCreature), facing);
        sounds.playSound("SwordSlashes01");
        sounds.playSoundAtFrame("slapsound", 30);
        break;
    case 149:
        MoveAstralBlast(root(aCreature), facing);
        sounds.playSound("DreamBubble");
        sounds.playSoundAtFrame("slapsound", 30);
        break;
    // The pair starts late, at 0.5 and 0.9, keeping the same 0.4 gap as the other astral codes.
    case 170:
        astral(aCreature, 200, -30, 0.5);
        astral(aCreature, 220, -50, 0.9);
        break;
    // Placed at x 100 and 120 instead of the 200 and 220 of the other astral codes, so this pair
    // sits 100 units nearer the origin.
    case 171:
        astral(aCreature, 100, -30, 0);
        astral(aCreature, 120, -50, 0.4);
        sounds.playSound("coverselfdefense");
        break;
    // The second sprite is 20 further along x, 20 less in y and 0.4 later than the first. Codes
    // 174 and 175 show the same pair silently.
    case 172:
    case 173:
        astral(aCreature, 200, -30, 0);
        astral(aCreature, 220, -50, 0.4);
        sounds.playSound("guard2");
        break;
    case 174:
    case 175:
        astral(aCreature, 200, -30, 0);
        astral(aCreature, 220, -50, 0.4);
        break;
    default:
        break;
    }
}
