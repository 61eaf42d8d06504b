#pragma once
// A frame-animated node: a list of frames (textures, usually of one atlas) shown one at a time,
// centred on the node's origin, at a whole number of frames per second.
//
// Frame clock: the clip plays from the moment it is made and shows frame 0 at once. On every
// engine update while it plays and hangs on the stage, the elapsed ms go into an accumulator; each
// whole period (1000 / fps ms) it holds moves the frame on by one, the remainder stays. A looping
// clip wraps around; one that does not loop holds its last frame. Only when the shown frame
// changes is the frame callback called, with the new frame number (from 0); a frame passed over
// within one update is not reported. gotoAndStop / gotoAndPlay show a frame without calling back.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

class FrameClip : public Node {
public:
    FrameClip();
    static std::shared_ptr<FrameClip> create() { return std::make_shared<FrameClip>(); }

    // Sets the frames and shows frame 0 (counting starts afresh).
    void setFrames(std::vector<TexturePtr> frames);
    std::size_t frameCount() const { return _frames.size(); }
    const TexturePtr& frameTexture(std::size_t index) const;
    // The texture shown now (null without frames).
    TexturePtr currentTexture() const;
    int currentFrame() const { return _current; }

    // Whole frames per second (values below 1 stop the clock); a change counts from the next update.
    void setFrameRate(int fps) { _fps = fps; }
    int frameRate() const { return _fps; }
    void setLoop(bool loop) { _loop = loop; }
    bool loop() const { return _loop; }

    void play() { _playing = true; }
    void stop() { _playing = false; }
    bool playing() const { return _playing; }
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);

    // Called with the new frame number whenever the clock changes the shown frame.
    void setFrameCallback(std::function<void(int)> fn) { _onFrame = std::move(fn); }
    void clearFrameCallback() { _onFrame = nullptr; }
    bool hasFrameCallback() const { return static_cast<bool>(_onFrame); }

    // The registry id of the atlas the frames come from, for whoever frees it with the clip.
    void setAtlasId(std::string id) { _atlasId = std::move(id); }
    const std::string& atlasId() const { return _atlasId; }

    // Advances the frame clock by ms (the engine calls it each frame while the clip is on stage;
    // tests may call it directly).
    void advance(double ms);

    void update(double ms) override { advance(ms); }
    Rect localBounds() const override;
    void draw(RenderContext& rc) override;
    void hashLook(LookHash& h) const override { h.add(_shown.get().get()); }

protected:
    void onDispose() override;

private:
    void show(int frame);
    std::vector<TexturePtr> _frames;
    TextureUse _shown;
    std::function<void(int)> _onFrame;
    std::string _atlasId;
    int _fps = 30;
    bool _loop = true;
    bool _playing = true;
    int _current = 0;
    double _acc = 0;
};

using FrameClipPtr = std::shared_ptr<FrameClip>;

}  // namespace eng
