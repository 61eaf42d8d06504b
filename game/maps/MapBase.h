#pragma once
// The root of the map class chain MapBase > MapWithSpawnAreas > MapWithDoorways > MapWithNPCs >
// MapWithDecorations > MapWithUnits (only the last is ever made).
//
// A map is built from its map text: five packed fields joined by "|" (decorations, NPCs, doorways,
// spawn areas, base); each layer of the chain reads one. The base field, unpacked, is four parts
// joined by "|":
//   1. "column,row,tileset"  the start tile and the tileset id (0 or 1)
//   2. "w,h"                 the size in tiles
//   3. "t,t,t,...,"          one tile number per tile, row by row from the top left
//   4. "1101..."             walkability, one character per tile, column by column ("1" walkable)
//
// This layer owns the grid of 80-pixel tiles cut from the tileset picture, the walkability grid
// handed to the path-finder, the four draw layers (super-bottom with the tile map, bottom, middle
// sorted by y every fifth frame, top), the map camera with its clamp, and the global map flags.
//
// Map texts come from the app's own assets or from the server; either may be damaged. A base field
// that does not parse or is out of bounds (see checkBaseField) is refused with a trace and builds
// nothing, and checkMapText lets the map source refuse a whole text before a map is made of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/TileLayer.h"
#include "maps/TilePoint.h"
#include "utils/base/InitGame.h"
#include "utils/base/MapGate.h"

struct SDL_Surface;
class Bitmap;
class AStarUnit;

class MapBase {
public:
    static constexpr int TILE_SIZE = 80;
    // Bounds a map text must keep: tiles per side and the highest tile number of a tileset.
    static constexpr int MAX_TILES_PER_SIDE = 256;
    static constexpr int MAX_TILE_NUMBER = 999;
    static constexpr const char* TILESET_ATLAS = "tileset";

    // The device's full-screen height in pixels (kept in InitGame; the width is InitGame::STAGE_WIDTH).
    static inline double& STAGE_HEIGHT = InitGame::STAGE_HEIGHT;
    // Whether a map is up (kept in MapGate; whether it takes taps is MapGate::ALLOW_INPUT).
    static inline bool& MAP_ACTIVE = MapGate::MAP_ACTIVE;

    // The packed picture of a tileset id: 0 "temperateTileSet5", 1 "tileSetTime3".
    static std::string tilesetPictureName(int aTilesetID);
    // Where tileset pictures come from (the packed assets unless a test sets another source).
    static std::function<std::shared_ptr<Bitmap>(int aTilesetID)> tilesetSource;
    // How many times a tileset picture was loaded (kept across maps).
    static int tilesetLoads;
    static int lastTilesetID() { return _lastTilesetID; }
    // Forgets the kept tileset picture and the shared tile pictures (tests).
    static void resetForTests();

    // ---- reading map texts -------------------------------------------------------------------
    struct BaseField {
        TilePoint start;
        int tileset = 0;
        int width = 0;   // tiles
        int height = 0;  // tiles
        std::vector<int> tiles;
        std::string walkability;
    };
    // Parses an unpacked base field; none (with the reason in aWhy) when it does not parse or is
    // out of bounds: fewer than four parts, a number that is not one, a tileset other than 0 or 1,
    // a size outside 1..MAX_TILES_PER_SIDE, more tile entries than tiles, a tile number outside
    // 0..MAX_TILE_NUMBER, or a start tile off the map.
    static std::optional<BaseField> checkBaseField(const std::string& aPlain, std::string* aWhy = nullptr);
    // Checks a whole map text: five fields, each non-empty field unpacks, the base field passes
    // checkBaseField. False with the reason in aWhy otherwise.
    static bool checkMapText(const std::string& aText, std::string* aWhy = nullptr);
    // The fields of a map text split on "|" (at least five; missing ones are "").
    static std::vector<std::string> splitMapText(const std::string& aText);

    MapBase();
    virtual ~MapBase();
    MapBase(const MapBase&) = delete;
    MapBase& operator=(const MapBase&) = delete;

    std::string mapName;

    // Reads the base field (packed).
    void mapBase(const std::string& aPacked);

    // Makes the map camera (mask 1, zoom RESCALE), replacing any camera the map had.
    eng::CameraPtr initCamera();
    eng::CameraPtr camera() const { return _camera; }
    // Centres the view on the unit's position (clamped); nothing without a unit.
    void centerOnUnit(const AStarUnit* aUnit, bool aForce = false);
    // Centres the view on a map point (clamped to the map).
    void centerOn(double aX, double aY, bool aForce = false);
    // The view centre in map pixels, (0, 0) before the first centring.
    eng::Point viewCoOrds() const;
    bool hasViewCoOrds() const { return _viewCoOrds.has_value(); }
    // Raised when a centring moves the view (or is forced); the map loop lowers it every frame.
    bool moved = false;

    eng::TileLayerPtr tileMap() const { return _tileMap; }
    // The texture id of every tile, row by row.
    const std::vector<std::string>& tileGrid() const { return _tileGrid; }
    // walkable[column][row].
    const std::vector<std::vector<bool>>& walkability() const { return _walkable; }
    int widthInTiles() const { return _widthTiles; }
    int heightInTiles() const { return _heightTiles; }
    double width() const { return _widthTiles * TILE_SIZE; }
    double height() const { return _heightTiles * TILE_SIZE; }
    int tilesetID() const { return _tilesetID; }
    std::optional<TilePoint> startTile() const { return _startTile; }

    eng::NodePtr container() const { return _container; }
    eng::NodePtr superBottomLayer() const { return _superBottom; }
    eng::NodePtr bottomLayer() const { return _bottom; }
    eng::NodePtr middleLayer() const { return _middle; }
    eng::NodePtr topLayer() const { return _top; }

    // Nothing here; the map loop fades the map into a battle.
    virtual void prepareForBattle() {}
    // Tears the map down; every upper layer overrides it and calls it last. Safe to call twice.
    virtual void cleanUp();

    // Cuts tile aTile of the current tileset into the shared picture list (nothing when the id
    // list already names it). The pictures are 81 by 81 and opaque.
    static void getTile(int aTile, std::vector<SDL_Surface*>& aPictures, std::vector<std::string>& aIDs);
    static std::vector<SDL_Surface*>& sharedTilePictures() { return _tilePictures; }
    static std::vector<std::string>& sharedTileIDs() { return _tileIDs; }
    static std::string tileID(int aTile, int aTilesetID);

    // The per-frame step (the engine's pre-update runs it; tests may call it).
    void onFrame();

private:
    void buildTileGrid(const std::vector<int>& aTiles);
    void disposeTileMap();
    static void releaseSharedTiles();

    eng::NodePtr _container, _superBottom, _bottom, _middle, _top;
    eng::TileLayerPtr _tileMap;
    eng::CameraPtr _camera;
    std::vector<std::string> _tileGrid;
    std::vector<std::vector<bool>> _walkable;
    int _widthTiles = 0, _heightTiles = 0;
    int _tilesetID = 0;
    std::optional<TilePoint> _startTile;
    std::optional<eng::Point> _viewCoOrds;
    int _frameCount = 0;
    bool _cleanedUp = false;

    static std::shared_ptr<Bitmap> _tilesetPicture;
    static int _lastTilesetID;
    static std::vector<SDL_Surface*> _tilePictures;
    static std::vector<std::string> _tileIDs;
};
