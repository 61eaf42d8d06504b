#pragma once
// Picture helpers: decoding from memory, PNG writing, surface creation in the engine's format
// (32-bit ARGB8888 with alpha).
#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace eng {

// A new surface of the engine's format, filled with 0 (transparent). Null on failure.
SDL_Surface* createSurface(int width, int height);
// Decodes a picture (PNG and the other SDL_image formats) held in memory into the engine's
// format. Null (and a trace line) on failure.
SDL_Surface* loadImage(const void* data, std::size_t size);
SDL_Surface* loadImageFile(const std::string& path);
// Converts to the engine's format; frees the source. Null on failure (the source is freed too).
SDL_Surface* toEngineFormat(SDL_Surface* source);
// Writes a PNG. False (and a trace line) on failure.
bool savePng(SDL_Surface* surface, const std::string& path);
// One pixel as 0xAARRGGBB (0 outside).
std::uint32_t pixelAt(SDL_Surface* surface, int x, int y);

}  // namespace eng
