/*
 * Shows a wave from an atlas with the settings in LOOK. It installs no frame handler, so
 * MoveBigWave drives it through transform().
 */
#include "effects/BigWaveClip.h"

#include "engine/core/Log.h"

const AtlasEffectClip::Look BigWaveClip::LOOK = {"bigwaveclip", "BigWavePNG", "BigWaveXML", "tsunami 1 instance 1", 2.5, 2.5, 1, true, 16, 0, true, false};

BigWaveClip::BigWaveClip(const eng::NodePtr& aParent, double aX, double aY) : AtlasEffectClip(LOOK, aParent, aX, aY) {
}
