#pragma once
// The glyph atlas of texture-font texts: one glyph image per character of a fixed set, rendered
// once with SDL_ttf in one colour and size and packed into one picture. Texture-font texts draw
// from it glyph by glyph; nothing is rendered after it is built.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace eng {

class Atlas;
class TextureRegistry;

class GlyphAtlas {
public:
    // Transparent pixels left and right of each rendered glyph. Texture-font texts overlap their
    // glyphs by 6 pixels; with these margins a line keeps the font's own letter spacing and every
    // blank keeps its full advance as a gap between words.
    static constexpr int MARGIN = 3;

    struct Glyph {
        std::string character;  // one UTF-8 character
        int x = 0, y = 0;       // where its image is in the atlas picture
        int width = 0, height = 0;  // its image, margins included (odd sizes enlarged by one pixel)
        int advance = 0;        // the font's advance for the character
    };

    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Renders and packs the glyphs. Null (traced) when the font cannot be opened.
    // With a registry, the glyphs are also registered there as an atlas under `name` (frames
    // name + "_" + frameName(i)); that throws when the name is taken.
    static std::shared_ptr<GlyphAtlas> build(const std::string& name, const std::string& fontPath, int size,
                                             std::uint32_t rgb, const std::vector<std::string>& characters,
                                             TextureRegistry* registry = nullptr);
    // The stamp of a prebuilt atlas: the font file's bytes, the size, the colour and the characters.
    static std::uint64_t keyOf(std::string_view fontBytes, int size, std::uint32_t rgb,
                               const std::vector<std::string>& characters);
    // The glyph table and the picture as a prebuilt file stamped with `key` (the content build
    // makes the game's atlas ahead this way); empty when the atlas has no picture.
    std::string fileBytes(std::uint64_t key) const;
    // An atlas read from a file of fileBytes (its sheet is the file mapped in place), registered
    // as build registers it: the same glyphs and pixels without rendering a glyph. Null (and
    // `why`) when the file is missing, damaged, cut short or stamped with another key or
    // character set.
    static std::shared_ptr<GlyphAtlas> load(const std::string& name, const std::string& path, std::uint64_t key,
                                            const std::vector<std::string>& characters, TextureRegistry* registry,
                                            std::string& why);
    // The registered atlas (null when built without a registry or once it was disposed).
    std::shared_ptr<Atlas> atlas() const;
    // Index of a character in the set, or -1.
    int indexOf(const std::string& character) const;

    const std::string& name() const { return _name; }
    int size() const { return _size; }
    int lineHeight() const { return _lineHeight; }
    // The atlas picture (ARGB8888); owned by the atlas.
    SDL_Surface* surface() const { return _surface; }
    // The glyph of one UTF-8 character, or null when the set lacks it.
    const Glyph* glyph(const std::string& character) const;
    const std::vector<Glyph>& glyphs() const { return _glyphs; }
    // The frame name of a glyph inside the atlas ("g" + its index in the set, zero padded).
    static std::string frameName(std::size_t index);

    // Splits UTF-8 text into characters.
    static std::vector<std::string> splitUtf8(const std::string& text);

private:
    GlyphAtlas() = default;
    void registerIn(TextureRegistry& registry);
    std::string _name;
    int _size = 0;
    int _lineHeight = 0;
    SDL_Surface* _surface = nullptr;
    std::vector<Glyph> _glyphs;
    std::map<std::string, std::size_t> _index;
    std::weak_ptr<Atlas> _atlas;
};

}  // namespace eng
