#pragma once
// Textures of the texture registry. A texture is a stand-alone picture (its own pixels and GPU
// texture), an atlas (one picture holding named frames) or a frame of an atlas (a rectangle of
// the atlas's picture, sharing its pixels and GPU texture). Textures are made and disposed through
// the TextureRegistry; nodes that show a texture hold it through a TextureUse, which counts them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class Atlas;
class TextureRegistry;

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Texture {
public:
    enum class Kind { Plain, Atlas, Frame };
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& id() const { return _id; }
    Kind kind() const { return _kind; }
    bool isAtlas() const { return _kind == Kind::Atlas; }
    bool isFrame() const { return _kind == Kind::Frame; }
    bool permanent() const { return _permanent; }
    // The atlas a frame belongs to (null for others, and once the atlas is gone).
    Atlas* atlas() const { return _atlas; }
    // The frame's name inside its atlas ("" for others).
    const std::string& frameName() const { return _frameName; }

    // Size of the (untrimmed) frame, in pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    // Where the picture's pixels are in the pixel data / GPU texture.
    const IntRect& region() const { return _region; }
    // Offset of the region inside the untrimmed frame (trimmed atlas frames; 0 otherwise).
    int offsetX() const { return _offsetX; }
    int offsetY() const { return _offsetY; }

    // The GPU texture (for a frame, its atlas's), uploaded on first use when a renderer is there.
    SDL_Texture* sdlTexture(SDL_Renderer* renderer);
    SDL_Texture* sdlTexture() const;
    // The pixel data (ARGB8888; for a frame, its atlas's). Null once disposed.
    SDL_Surface* surface() const;
    // The box of the pixels that show (alpha 32 and more), in pixels from the untrimmed frame's
    // top-left corner; the whole frame when the pixels cannot be read, an empty box when none show.
    IntRect opaqueRegion() const;
    bool uploaded() const;
    bool disposed() const { return _disposed; }

    // The software renderer blends a picture under a global alpha far slower than one with only
    // its own alpha: this gives a copy of the picture (region) with its alpha already scaled by
    // alpha/255, kept in a small cache per texture. Null when it cannot be made.
    SDL_Texture* fadedCopy(SDL_Renderer* renderer, std::uint8_t alpha);

    // How many nodes show this texture now (for an atlas: its frames' users together).
    int useCount() const;
    void retain();
    void release();

protected:
    friend class TextureRegistry;
    friend class Atlas;
    Texture(std::string id, Kind kind, bool permanent) : _id(std::move(id)), _kind(kind), _permanent(permanent) {}
    // Frees pixels and GPU texture (frames only forget their atlas). Idempotent.
    virtual void freeResources();

    std::string _id;
    Kind _kind;
    bool _permanent;
    bool _disposed = false;
    Atlas* _atlas = nullptr;
    std::string _frameName;
    int _width = 0, _height = 0;
    IntRect _region;
    int _offsetX = 0, _offsetY = 0;
    SDL_Surface* _surface = nullptr;  // owned by plain textures and atlases
    SDL_Texture* _gpu = nullptr;      // owned by plain textures and atlases
    int _uses = 0;
    struct Faded {
        std::uint8_t alpha;
        SDL_Texture* texture;
        std::uint64_t lastUse;
    };
    std::vector<Faded> _faded;
    std::uint64_t _fadedClock = 0;
    void dropFaded();
};

using TexturePtr = std::shared_ptr<Texture>;

// One frame of an atlas description.
struct FrameDesc {
    std::string name;
    IntRect rect;  // where the frame's pixels are in the atlas picture
    // Trim: the untrimmed frame's size and where the rect sits in it (frameX/frameY of the usual
    // sprite-sheet form are the negated offsets). Width/height 0: untrimmed.
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

class Atlas : public Texture {
public:
    ~Atlas() override;
    // Frames in description order.
    const std::vector<TexturePtr>& frames() const { return _frames; }
    // A frame by its name in the atlas (not the registry id), or null.
    TexturePtr frame(const std::string& name) const;
    // The frames whose names begin with prefix, sorted by name.
    std::vector<TexturePtr> framesWithPrefix(const std::string& prefix) const;

private:
    friend class TextureRegistry;
    Atlas(std::string id, bool permanent) : Texture(std::move(id), Kind::Atlas, permanent) {}
    void freeResources() override;
    std::vector<TexturePtr> _frames;
    std::map<std::string, TexturePtr> _byName;
};

using AtlasPtr = std::shared_ptr<Atlas>;

// A counted hold on a texture: while it holds one, the texture counts one more user, and the
// sweep leaves it alone. Copyable; empty by default.
class TextureUse {
public:
    TextureUse() = default;
    explicit TextureUse(TexturePtr t) : _t(std::move(t)) {
        if (_t) _t->retain();
    }
    TextureUse(const TextureUse& o) : TextureUse(o._t) {}
    TextureUse(TextureUse&& o) noexcept : _t(std::move(o._t)) {}
    TextureUse& operator=(TextureUse o) noexcept {
        std::swap(_t, o._t);
        return *this;
    }
    ~TextureUse() {
        if (_t) _t->release();
    }
    const TexturePtr& get() const { return _t; }
    Texture* operator->() const { return _t.get(); }
    explicit operator bool() const { return static_cast<bool>(_t); }
    void reset() { *this = TextureUse(); }

private:
    TexturePtr _t;
};

}  // namespace eng
