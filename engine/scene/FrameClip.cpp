/*
 * Plays a list of textures as an animation. advance() turns elapsed time into whole frame steps,
 * and show() keeps _current and the texture in _shown in step; bounds and drawing read only
 * _shown. Jumps and setFrames() also clear the accumulator, so a new frame gets its full period.
 */
#include "engine/scene/FrameClip.h"

#include <cmath>

namespace eng {

FrameClip::FrameClip() { setWantsUpdate(true); }

void FrameClip::setFrames(std::vector<TexturePtr> frames) {
    _frames = std::move(frames);
    _acc = 0;
    _current = 0;
    _shown = TextureUse(_frames.empty() ? nullptr : _frames[0]);
}

const TexturePtr& FrameClip::frameTexture(std::size_t index) const {
    static const TexturePtr none;
    return index < _frames.size() ? _frames[index] : none;
}

TexturePtr FrameClip::currentTexture() const { return _shown.get(); }

// Expects a frame within the list; both callers clamp or wrap it first.
void FrameClip::show(int frame) {
    _current = frame;
    _shown = TextureUse(frameTexture(static_cast<std::size_t>(frame)));
}

void FrameClip::gotoAndStop(int frame) {
    if (!_frames.empty()) {
        int n = static_cast<int>(_frames.size());
        show(frame < 0 ? 0 : frame >= n ? n - 1 : frame);
    }
    _acc = 0;
    _playing = false;
}

void FrameClip::gotoAndPlay(int frame) {
    gotoAndStop(frame);
    _playing = true;
}

void FrameClip::advance(double ms) {
    if (!_playing || _fps < 1 || _frames.empty() || !(ms > 0)) return;
    double period = 1000.0 / _fps;
    _acc += ms;
    if (_acc < period) return;
    // At 30 fps a period is 33.3 ms, so 80 ms from zero gives 2 steps and leaves 13.3 ms.
    double steps = std::floor(_acc / period);
    _acc -= steps * period;
    int n = static_cast<int>(_frames.size());
    long long next = _current + static_cast<long long>(steps);
    // From frame 8 of 10, 5 steps lead to frame 3 when looping, otherwise to 9.
    int frame = _loop ? static_cast<int>(next % n) : static_cast<int>(next >= n ? n - 1 : next);
    if (frame == _current) return;
    show(frame);
    if (_onFrame) {
        auto keep = weak_from_this().lock();  // the callback may take the clip down
        // Called through a copy, because the callback may replace or clear _onFrame while it runs.
        auto fn = _onFrame;
        fn(frame);
    }
}

Rect FrameClip::localBounds() const {
    if (!_shown) return {};
    double w = _shown->width(), h = _shown->height();
    return {-w / 2, -h / 2, w, h};
}

void FrameClip::draw(RenderContext& rc) {
    if (_shown) rc.drawTextureCentred(*_shown.get());
}

void FrameClip::onDispose() {
    _onFrame = nullptr;
    _shown.reset();
    _frames.clear();
}

}  // namespace eng
