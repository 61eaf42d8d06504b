/*
 * Turns a packed base field into the drawn ground and the walkability grid of a map, and keeps the
 * view inside it. mapBase checks the field first, then cuts the tiles it names, packs them into
 * one atlas, lays them out and passes the walkability to AStarUnit. The cut pictures, their ids
 * and the tileset picture are static: cleanUp frees the first two, while the tileset picture stays
 * for the next map with the same tileset. The engine's pre-update drives onFrame from construction
 * until cleanUp or the destructor. Without an engine the grids are still read, but nothing is
 * drawn.
 */
#include "maps/MapBase.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "maps/units/AStarUnit.h"
#include "utils/media/AssetClass.h"
#include "utils/media/Assets.h"
#include "utils/media/CleaningUtils.h"
#include "utils/base/Compressor.h"
#include "utils/base/InitGame.h"
#include "utils/media/TextureManager.h"

int MapBase::tilesetLoads = 0;

std::shared_ptr<Bitmap> MapBase::_tilesetPicture;
// The tileset that _tilesetPicture belongs to; getTile cuts from this one, so mapBase sets it
// before any tile is cut.
int MapBase::_lastTilesetID = 0;
// Owned surfaces, freed by releaseSharedTiles. Entry i goes with entry i of _tileIDs, so the two
// lists must grow and shrink together.
std::vector<SDL_Surface*> MapBase::_tilePictures;
std::vector<std::string> MapBase::_tileIDs;

std::function<std::shared_ptr<Bitmap>(int)> MapBase::tilesetSource = [](int aTilesetID) -> std::shared_ptr<Bitmap> {
    AssetClass c = Assets::getPicture(tilesetPictureName(aTilesetID));
    return c ? c.makeBitmap() : nullptr;
};

namespace {

// One more than TILE_SIZE: the pictures are 81 pixels wide while the grid steps by 80.
constexpr int CELL = 81;  // a tile picture and its pitch in the tileset picture
const char* const PRE_UPDATE_TAG = "map";

// Keeps empty pieces: "3,4," gives "3", "4" and "", and an empty text gives one empty piece, so
// the result has at least one element.
std::vector<std::string> split(const std::string& aText, char aSep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t at = aText.find(aSep, start);
        if (at == std::string::npos) {
            out.push_back(aText.substr(start));
            return out;
        }
        out.push_back(aText.substr(start, at - start));
        start = at + 1;
    }
}

// A whole decimal number (an optional "-" and digits), or none.
std::optional<int> wholeNumber(const std::string& aText) {
    // Nine characters at most keep the value within an int, so the sum below cannot overflow.
    if (aText.empty() || aText.size() > 9) return std::nullopt;
    std::size_t i = aText[0] == '-' ? 1 : 0;
    if (i == aText.size()) return std::nullopt;
    int value = 0;
    for (; i < aText.size(); ++i) {
        if (aText[i] < '0' || aText[i] > '9') return std::nullopt;
        value = value * 10 + (aText[i] - '0');
    }
    return aText[0] == '-' ? -value : value;
}

// Returns false in every case, so a check can store its reason and fail in one statement.
bool refuse(std::string* aWhy, const std::string& aReason) {
    if (aWhy) *aWhy = aReason;
    return false;
}

}  // namespace

std::string MapBase::tilesetPictureName(int aTilesetID) { return aTilesetID == 1 ? "tileSetTime3" : "temperateTileSet5"; }

// Tile 12 of tileset 0 is "tile_12_0". The same text is the key in the id list, the grid and the
// atlas, so all three must get it from here.
std::string MapBase::tileID(int aTile, int aTilesetID) {
    return "tile_" + std::to_string(aTile) + "_" + std::to_string(aTilesetID);
}

std::vector<std::string> MapBase::splitMapText(const std::string& aText) {
    std::vector<std::string> fields = split(aText, '|');
    while (fields.size() < 5) fields.emplace_back();
    return fields;
}

std::optional<MapBase::BaseField> MapBase::checkBaseField(const std::string& aPlain, std::string* aWhy) {
    auto fail = [aWhy](const std::string& aReason) -> std::optional<BaseField> {
        refuse(aWhy, aReason);
        return std::nullopt;
    };
    std::vector<std::string> parts = split(aPlain, '|');
    // Parts after the fourth are ignored, as are further numbers in the first two parts.
    if (parts.size() < 4) return fail("the base field has " + std::to_string(parts.size()) + " parts, not 4");
    std::vector<std::string> head = split(parts[0], ',');
    std::vector<std::string> size = split(parts[1], ',');
    if (head.size() < 3) return fail("the start and tileset part \"" + parts[0] + "\" is not three numbers");
    if (size.size() < 2) return fail("the size part \"" + parts[1] + "\" is not two numbers");
    auto sc = wholeNumber(head[0]), sr = wholeNumber(head[1]), ts = wholeNumber(head[2]);
    auto w = wholeNumber(size[0]), h = wholeNumber(size[1]);
    if (!sc || !sr || !ts) return fail("the start and tileset part \"" + parts[0] + "\" is not three numbers");
    if (!w || !h) return fail("the size part \"" + parts[1] + "\" is not two numbers");
    if (*ts != 0 && *ts != 1) return fail("tileset " + std::to_string(*ts) + " is neither 0 nor 1");
    // Checked before the start tile, which is measured against the size, and before the product
    // below, which therefore stays at 65536 or less.
    if (*w < 1 || *h < 1 || *w > MAX_TILES_PER_SIDE || *h > MAX_TILES_PER_SIDE)
        return fail("the size " + std::to_string(*w) + " x " + std::to_string(*h) + " is out of bounds");
    if (*sc < 0 || *sr < 0 || *sc >= *w || *sr >= *h)
        return fail("the start tile (" + std::to_string(*sc) + ", " + std::to_string(*sr) + ") is off the map");
    BaseField base;
    base.start = TilePoint{*sc, *sr};
    base.tileset = *ts;
    base.width = *w;
    base.height = *h;
    const std::size_t cells = static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h);
    for (const std::string& entry : split(parts[2], ',')) {
        // The list ends with a comma, which leaves an empty last piece. An empty piece in the
        // middle is dropped too and does not hold a place: "3,,4" is two tiles.
        if (entry.empty()) continue;
        auto n = wholeNumber(entry);
        if (!n) return fail("the tile entry \"" + entry.substr(0, 12) + "\" is not a number");
        if (*n < 0 || *n > MAX_TILE_NUMBER) return fail("tile number " + std::to_string(*n) + " is out of bounds");
        // Tested before the push, so the list never outgrows the map. A shorter list passes and is
        // filled up by buildTileGrid.
        if (base.tiles.size() == cells) return fail("the tile list has more entries than the map's " + std::to_string(cells) + " tiles");
        base.tiles.push_back(*n);
    }
    // Its length is not checked here; mapBase takes missing characters as not walkable.
    base.walkability = parts[3];
    return base;
}

// Stricter than splitMapText, which fills up missing fields: here all five must be present, though
// the first four may be empty.
bool MapBase::checkMapText(const std::string& aText, std::string* aWhy) {
    std::vector<std::string> fields = split(aText, '|');
    if (fields.size() < 5) return refuse(aWhy, "the map text has " + std::to_string(fields.size()) + " fields, not 5");
    static const char* const names[] = {"decorations", "NPCs", "doorways", "spawn areas", "base"};
    for (int i = 0; i < 5; ++i) {
        if (fields[i].empty()) continue;
        // An empty result counts as a failure, so a field that packs an empty text is refused as
        // well.
        if (Compressor::UnCompress(fields[i]).empty())
            return refuse(aWhy, std::string("the ") + names[i] + " field does not unpack");
    }
    if (fields[4].empty()) return refuse(aWhy, "the base field is empty");
    std::string why;
    if (!checkBaseField(Compressor::UnCompress(fields[4]), &why)) return refuse(aWhy, why);
    return true;
}

MapBase::MapBase() {
    MAP_ACTIVE = true;
    _container = eng::Node::create();
    _container->cameraGroup = 1;
    _container->name = "map";
    // Added from the lowest to the highest, since later children are drawn over earlier ones.
    for (auto* layer : {&_superBottom, &_bottom, &_middle, &_top}) {
        *layer = eng::Node::create();
        (*layer)->cameraGroup = 1;
        _container->addChild(*layer);
    }
    if (eng::Engine* engine = eng::Engine::current()) {
        engine->onPreUpdate().add(this, PRE_UPDATE_TAG, [this](double) { onFrame(); });
        engine->root()->addChild(_container);
    }
}

MapBase::~MapBase() {
    // A map dropped without its clean-up must not leave its frame step behind.
    if (_cleanedUp) return;
    // The handler holds a bare pointer to this map, so it has to go before the object does.
    if (eng::Engine* engine = eng::Engine::current()) engine->onPreUpdate().remove(this, PRE_UPDATE_TAG);
    // The camera hangs on the engine's root, not in the container, so disposing the container
    // would leave it there.
    if (_camera) _camera->removeFromParent();
    if (_container) _container->dispose();
}

// Nothing is assigned until the check has passed, so a refused field leaves the size, grids and
// start tile as they were.
void MapBase::mapBase(const std::string& aPacked) {
    std::string why;
    std::optional<BaseField> base = checkBaseField(Compressor::UnCompress(aPacked), &why);
    if (!base) {
        eng::trace("MapBase: the base field of \"" + mapName + "\" is refused: " + why);
        return;
    }
    _startTile = base->start;
    _tilesetID = base->tileset;
    // Must come before buildTileGrid, or the new tiles would be cut from the picture of the
    // earlier tileset.
    if (_tilesetID != _lastTilesetID) {
        _lastTilesetID = _tilesetID;
        _tilesetPicture.reset();
    }
    _widthTiles = base->width;
    _heightTiles = base->height;
    if (eng::Engine::current()) buildTileGrid(base->tiles);

    _walkable.assign(static_cast<std::size_t>(_widthTiles), std::vector<bool>(static_cast<std::size_t>(_heightTiles), false));
    // The characters run down the columns, unlike the tile list, which runs along the rows. With 3
    // by 2 tiles, character 3 is column 1, row 1.
    std::size_t next = 0;
    for (int c = 0; c < _widthTiles; ++c)
        for (int r = 0; r < _heightTiles; ++r, ++next)
            _walkable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] =
                next < base->walkability.size() && base->walkability[next] == '1';
    AStarUnit::SetMap(_walkable);
}

void MapBase::getTile(int aTile, std::vector<SDL_Surface*>& aPictures, std::vector<std::string>& aIDs) {
    const std::string id = tileID(aTile, _lastTilesetID);
    // A tile already cut is not cut again, so the lists hold one picture for each distinct id
    // however often the map uses it.
    if (std::find(aIDs.begin(), aIDs.end(), id) != aIDs.end()) return;
    if (!_tilesetPicture) {
        _tilesetPicture = tilesetSource ? tilesetSource(_lastTilesetID) : nullptr;
        ++tilesetLoads;
        if (!_tilesetPicture) eng::trace("MapBase: no tileset picture " + tilesetPictureName(_lastTilesetID));
    }
    SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, CELL, CELL, 32, SDL_PIXELFORMAT_ARGB8888);
    // Leaves both lists untouched, so they stay in step.
    if (!cell) return;
    // Opaque black is what remains where the tileset has no picture or ends before this cell.
    SDL_FillRect(cell, nullptr, 0xFF000000u);
    if (_tilesetPicture && _tilesetPicture->bitmapData()) {
        SDL_Surface* source = _tilesetPicture->bitmapData();
        // Tiles are numbered down the columns, ten to a column: tile 23 is column 2, row 3, cut
        // from (162, 243).
        SDL_Rect from{(aTile / 10) * CELL, (aTile % 10) * CELL, CELL, CELL};
        SDL_BlendMode mode;
        SDL_GetSurfaceBlendMode(source, &mode);
        // Copies the pixels as they are instead of blending them over the black. The old mode is
        // put back afterwards because the picture is kept and shared.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(source, &from, cell, nullptr);
        SDL_SetSurfaceBlendMode(source, mode);
        // Opaque: whatever the tileset holds there, the tile covers its cell.
        SDL_LockSurface(cell);
        for (int y = 0; y < CELL; ++y) {
            // Rows are found through the pitch, in bytes, since a surface's rows may be padded.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(cell->pixels) + y * cell->pitch);
            for (int x = 0; x < CELL; ++x) row[x] |= 0xFF000000u;
        }
        SDL_UnlockSurface(cell);
    }
    aPictures.push_back(cell);
    aIDs.push_back(id);
}

void MapBase::resetForTests() {
    releaseSharedTiles();
    _tilesetPicture.reset();
    _lastTilesetID = 0;
}

void MapBase::releaseSharedTiles() {
    for (SDL_Surface* s : _tilePictures) SDL_FreeSurface(s);
    _tilePictures.clear();
    _tileIDs.clear();
}

void MapBase::disposeTileMap() {
    // The tile layer goes before the atlas whose frames it shows.
    if (_tileMap) {
        _tileMap = CleaningUtils::removeNodeAndDispose(_tileMap, false);
    }
    if (eng::Engine* engine = eng::Engine::current())
        if (engine->textures().has(TILESET_ATLAS)) engine->textures().dispose(TILESET_ATLAS);
}

void MapBase::buildTileGrid(const std::vector<int>& aTiles) {
    const std::size_t cells = static_cast<std::size_t>(_widthTiles) * static_cast<std::size_t>(_heightTiles);
    _tileGrid.clear();
    _tileGrid.reserve(cells);
    for (int n : aTiles) {
        // Called for every cell but cuts only on the first use of a number; the grid itself gets
        // one id per cell.
        getTile(n, _tilePictures, _tileIDs);
        _tileGrid.push_back(tileID(n, _tilesetID));
    }
    // A short tile list is padded with tile 1.
    while (_tileGrid.size() < cells) {
        getTile(1, _tilePictures, _tileIDs);
        _tileGrid.push_back(tileID(1, _tilesetID));
    }
    // The old atlas has to be gone before a new one is made under the same name.
    disposeTileMap();
    eng::Engine* engine = eng::Engine::current();
    std::vector<std::pair<std::string, SDL_Surface*>> pictures;
    pictures.reserve(_tilePictures.size());
    // Takes the whole shared list, so pictures added through sharedTilePictures are packed along
    // with this map's own.
    for (std::size_t i = 0; i < _tilePictures.size(); ++i) pictures.emplace_back(_tileIDs[i], _tilePictures[i]);
    eng::AtlasPtr atlas;
    try {
        atlas = engine->textures().createAtlasFromSurfaces(TILESET_ATLAS, pictures, 1);
    } catch (const std::exception& e) {
        // A failed atlas is not fatal: the tile layer is still made and placed, but gets no tiles.
        eng::trace(std::string("MapBase: the tile atlas cannot be made: ") + e.what());
    }
    _tileMap = eng::TileLayer::create();
    _tileMap->cameraGroup = 1;
    // The tile pictures are opaque, so blending would change nothing.
    _tileMap->blend = eng::BlendMode::None;
    _tileMap->setGrid(_widthTiles, _heightTiles, TILE_SIZE, TILE_SIZE);
    if (atlas) {
        // Remembers each frame by id, so the atlas is asked once per distinct tile and not once
        // per cell.
        std::map<std::string, eng::TexturePtr> frames;
        std::vector<eng::TexturePtr> tiles;
        tiles.reserve(cells);
        for (const std::string& id : _tileGrid) {
            auto it = frames.find(id);
            if (it == frames.end()) it = frames.emplace(id, atlas->frame(id)).first;
            tiles.push_back(it->second);
        }
        _tileMap->setTiles(tiles);
    }
    // The middle of the map: 10 by 8 tiles give (400, 320).
    _tileMap->setPosition(width() / 2, height() / 2);
    _superBottom->addChildAt(_tileMap, 0);
}

eng::CameraPtr MapBase::initCamera() {
    if (_camera) _camera = CleaningUtils::removeNodeAndDisposeCamera(_camera);
    _camera = eng::Camera::create(1, InitGame::RESCALE);
    // A new camera takes over the view the map already had, so replacing it does not move the
    // picture.
    eng::Point p = viewCoOrds();
    _camera->x = std::trunc(p.x);
    _camera->y = std::trunc(p.y);
    // The map is drawn first, under every screen's camera.
    if (eng::Engine* engine = eng::Engine::current()) engine->root()->addChildAt(_camera, 0);
    return _camera;
}

void MapBase::centerOnUnit(const AStarUnit* aUnit, bool aForce) {
    if (!aUnit) return;
    centerOn(aUnit->exactX(), aUnit->exactY(), aForce);
}

void MapBase::centerOn(double aX, double aY, bool aForce) {
    // Half of what the screen shows, in map pixels. With a half width of 300 on a map 1600 wide, x
    // = 100 becomes 300 and x = 1500 becomes 1300.
    const double halfWidth = InitGame::STAGE_WIDTH * InitGame::RESCALE_REVERSE / 2;
    const double halfHeight = STAGE_HEIGHT * InitGame::RESCALE_REVERSE / 2;
    double x = std::max(aX, halfWidth);
    // The far edge is applied last, so on a map narrower than the view it wins and the right edges
    // line up.
    x = std::min(x, width() - halfWidth);
    double y = std::max(aY, halfHeight);
    y = std::min(y, height() - halfHeight);
    if (aForce || !_viewCoOrds || _viewCoOrds->x != x || _viewCoOrds->y != y) {
        // The exact point is kept and only the camera gets whole pixels, so the comparison above
        // also notices moves of less than a pixel.
        _viewCoOrds = eng::Point{x, y};
        moved = true;
        if (_camera) {
            _camera->x = std::trunc(x);
            _camera->y = std::trunc(y);
        }
    }
}

eng::Point MapBase::viewCoOrds() const { return _viewCoOrds ? *_viewCoOrds : eng::Point{0, 0}; }

void MapBase::onFrame() {
    // Clamps the kept point again; it moves only if the stage or map size has changed since.
    if (_viewCoOrds) centerOn(_viewCoOrds->x, _viewCoOrds->y);
    if (++_frameCount >= 5) {
        _frameCount = 0;
        if (_middle) {
            // A copy, because setChildIndex reorders the layer's own list during the loop.
            std::vector<eng::NodePtr> order = _middle->children();
            // Stable, so children with equal y keep their order and do not swap in front of each
            // other.
            std::stable_sort(order.begin(), order.end(), [](const eng::NodePtr& a, const eng::NodePtr& b) { return a->y < b->y; });
            for (std::size_t i = 0; i < order.size(); ++i) _middle->setChildIndex(order[i].get(), i);
        }
    }
}

void MapBase::cleanUp() {
    if (_cleanedUp) return;
    // Set first, so that a second call, and the destructor later, do nothing.
    _cleanedUp = true;
    MAP_ACTIVE = false;
    releaseSharedTiles();
    eng::Engine* engine = eng::Engine::current();
    if (engine) TextureManager::sweep();
    disposeTileMap();
    _viewCoOrds.reset();
    _tileGrid.clear();
    if (_camera) _camera = CleaningUtils::removeNodeAndDisposeCamera(_camera);
    // The pre-update signal belongs to the map: every handler goes, not only this layer's.
    if (engine) engine->onPreUpdate().removeAll();
    for (auto* layer : {&_superBottom, &_bottom, &_middle, &_top}) {
        if (*layer) {
            (*layer)->dispose();
            // Cleared pointers also make onFrame skip its sorting if it is called after this.
            layer->reset();
        }
    }
    if (_container) {
        _container->dispose();
        _container.reset();
    }
    _startTile.reset();
}
