# The built-in quest table: questsc compiles the quest sources, checks them against the world
# outline, the item and species tables and the fixed counts of the game's table, and writes the table text into the assets.
file(GLOB ZV_QUEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/quests/*.json)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/quests.txt
  COMMAND questsc --quests ${CMAKE_SOURCE_DIR}/content/quests --world ${CMAKE_SOURCE_DIR}/content/world/world.json
          --out ${ZV_ASSETS_DIR}/quests.txt
          --items ${CMAKE_SOURCE_DIR}/content/items/items.json --species ${CMAKE_SOURCE_DIR}/content/species/species.json
  DEPENDS questsc ${ZV_QUEST_SOURCES} ${CMAKE_SOURCE_DIR}/content/world/world.json
          ${CMAKE_SOURCE_DIR}/content/items/items.json ${CMAKE_SOURCE_DIR}/content/species/species.json
  COMMENT "Compiling and checking the quest table")
