/*
 * Passes LOOK to the atlas clip base and sets no removal time, so its user has to end it.
 */
#include "effects/TerrifyFace.h"

#include "creatureinfo/CreatureTweens.h"
#include "engine/core/Log.h"

const AtlasEffectClip::Look TerrifyFace::LOOK = {"terrifyface", "Terrify", "TerrifyXML", "terrify 1d instance 1", 4, 4, 0.7, true, 20, 0, true, true};

TerrifyFace::TerrifyFace(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
}
