# The maps: mapsc compiles the map sources into the map texts (checked against each other, the world
# outline, the quest sources and the species table), rasterises the tile SVGs into the two tileset
# pictures and draws the avatar's walk cycles.
file(GLOB_RECURSE ZV_MAP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/maps/*)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/maps
  COMMAND mapsc --maps ${CMAKE_SOURCE_DIR}/content/maps --world ${CMAKE_SOURCE_DIR}/content/world/world.json
          --quests ${CMAKE_SOURCE_DIR}/content/quests --species ${CMAKE_SOURCE_DIR}/content/species/species.json
          --out ${ZV_ASSETS_DIR} --stamp ${ZV_ASSETS_DIR}/.stamps/maps
  DEPENDS mapsc ${ZV_MAP_SOURCES} ${CMAKE_SOURCE_DIR}/content/world/world.json
          ${CMAKE_SOURCE_DIR}/content/species/species.json ${ZV_QUEST_SOURCES}
  COMMENT "Compiling and checking the maps, tile sets and walk cycles")
