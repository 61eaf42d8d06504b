/*
 * Supplies the look of one atlas clip and leaves all behaviour to AtlasEffectClip.
 */
#include "effects/ArcanePosession.h"

#include "engine/core/Log.h"

// Values follow the field order of Look: double scale, full alpha, looping at 20 fps, camera
// unset.
const AtlasEffectClip::Look ArcanePosession::LOOK = {"arcaneposession", "ArcanePosessionPNG", "ArcanePosessionXML", "shadow 1 instance 1", 2, 2, 1, true, 20, 0, true, true};

ArcanePosession::ArcanePosession(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
}
