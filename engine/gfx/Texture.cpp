#include "engine/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

Texture::~Texture() { Texture::freeResources(); }

void Texture::freeResources() {
    if (_kind != Kind::Frame) {
        if (_gpu) SDL_DestroyTexture(_gpu);
        if (_surface) SDL_FreeSurface(_surface);
    }
    _gpu = nullptr;
    _surface = nullptr;
    _atlas = nullptr;
    _disposed = true;
}

SDL_Surface* Texture::surface() const {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->surface() : nullptr;
    return _surface;
}

SDL_Texture* Texture::sdlTexture() const {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->sdlTexture() : nullptr;
    return _gpu;
}

SDL_Texture* Texture::sdlTexture(SDL_Renderer* renderer) {
    if (_disposed) return nullptr;
    if (_kind == Kind::Frame) return _atlas ? _atlas->sdlTexture(renderer) : nullptr;
    if (!_gpu && _surface && renderer) {
        _gpu = SDL_CreateTextureFromSurface(renderer, _surface);
        if (_gpu) SDL_SetTextureBlendMode(_gpu, SDL_BLENDMODE_BLEND);
    }
    return _gpu;
}

bool Texture::uploaded() const { return sdlTexture() != nullptr; }

int Texture::useCount() const {
    if (_kind != Kind::Atlas) return _uses;
    int n = _uses;
    for (auto& f : static_cast<const Atlas*>(this)->frames()) n += f->useCount();
    return n;
}

void Texture::retain() { ++_uses; }
void Texture::release() {
    if (_uses > 0) --_uses;
}

TexturePtr Atlas::frame(const std::string& name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

std::vector<TexturePtr> Atlas::framesWithPrefix(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    for (auto& [name, f] : _byName)
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(f);
    return out;  // std::map keeps them sorted by name
}

Atlas::~Atlas() { Atlas::freeResources(); }

void Atlas::freeResources() {
    for (auto& f : _frames) f->freeResources();
    Texture::freeResources();
}

}  // namespace eng
