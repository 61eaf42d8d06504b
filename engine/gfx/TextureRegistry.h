#pragma once
// The one table of textures by id. Each texture's permanent flag is fixed when it is made. Atlases
// register their frames as atlas name + "_" + frame name. Disposing a texture frees it and frees
// its id; disposing an atlas disposes its frames. The sweep frees the plain textures that are
// neither permanent, kept by the caller's policy, nor shown by any live node.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace eng {

class TextureRegistry {
public:
    TextureRegistry();
    ~TextureRegistry();
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // The renderer textures are uploaded to; without one textures stay in memory only ("never
    // uploaded"), which serves tests. Setting it uploads every registered texture.
    void setRenderer(SDL_Renderer* renderer);
    SDL_Renderer* renderer() const { return _renderer; }

    TexturePtr get(const std::string& id) const;
    bool has(const std::string& id) const { return _byId.count(id) != 0; }
    AtlasPtr atlas(const std::string& id) const;
    std::size_t size() const { return _byId.size(); }
    std::vector<std::string> ids() const;

    // Makes and registers a plain texture. The registry takes ownership of the surface (converted
    // to ARGB8888 when it is in another format). Throws std::runtime_error when the id is taken
    // or empty, or the surface is null.
    TexturePtr createFromSurface(const std::string& id, SDL_Surface* surface, bool permanent = false);
    // From PNG (or any SDL_image format) bytes in memory. Throws on undecodable data.
    TexturePtr createFromImage(const std::string& id, const void* data, std::size_t size, bool permanent = false);
    // A plain texture of one colour (0xAARRGGBB).
    TexturePtr createSolid(const std::string& id, int width, int height, std::uint32_t argb, bool permanent = false);

    // An atlas from a picture and its frames; frames are registered as id + "_" + name.
    // Frames outside the picture are clipped (and traced). Throws when any id is taken.
    AtlasPtr createAtlas(const std::string& id, SDL_Surface* surface, const std::vector<FrameDesc>& frames,
                         bool permanent = false);
    // From picture bytes and an XML frame description: every child element of the root with the
    // attributes name, x, y, width, height and optionally frameX, frameY, frameWidth,
    // frameHeight. Throws std::runtime_error on a broken description or picture.
    AtlasPtr createAtlasFromXml(const std::string& id, const void* imageData, std::size_t imageSize,
                                const std::string& xml, bool permanent = false);
    // The frames of such a description (for making the same atlas again from a kept picture).
    // Throws std::runtime_error, naming id, on a broken description.
    static std::vector<FrameDesc> framesFromXml(const std::string& id, const std::string& xml);
    // Packs named pictures (copied, not taken) into one atlas, `margin` transparent pixels apart.
    AtlasPtr createAtlasFromSurfaces(const std::string& id,
                                     const std::vector<std::pair<std::string, SDL_Surface*>>& pictures,
                                     int margin = 1, bool permanent = false);

    // Disposes the texture registered under id (an atlas with its frames; a frame alone drops out
    // of its atlas). Returns false when nothing is registered there.
    bool dispose(const std::string& id);
    void dispose(const TexturePtr& texture);
    // Disposes everything (shutdown).
    void clear();

    struct SweepPolicy {
        // Return true to keep a texture the sweep would otherwise free.
        std::function<bool(const Texture&)> keep;
        // Told of every permanent texture the sweep passes over.
        std::function<void(const Texture&)> onPermanent;
    };
    // Frees every uploaded plain texture that is not permanent, not kept by the policy and not
    // shown by a live node (useCount 0). Atlases and frames are passed over. Returns the freed ids.
    std::vector<std::string> sweep(const SweepPolicy& policy);
    std::vector<std::string> sweep() { return sweep(SweepPolicy{}); }

private:
    void add(const TexturePtr& t);
    SDL_Renderer* _renderer = nullptr;
    std::map<std::string, TexturePtr> _byId;
};

}  // namespace eng
