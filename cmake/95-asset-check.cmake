# After every other content step: every picture name the game's code asks for must be answered by
# a packed asset, and every registry entry must have its file (assetcheck lists what is missing).
get_property(ZV_ASSET_CHECK_INPUTS GLOBAL PROPERTY ZV_CONTENT_OUTPUTS)
file(GLOB_RECURSE ZV_ASSET_CHECK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/asset-check
  COMMAND assetcheck --assets ${ZV_ASSETS_DIR} --sources ${CMAKE_SOURCE_DIR}/game --sources ${CMAKE_SOURCE_DIR}/app
          --stamp ${ZV_ASSETS_DIR}/.stamps/asset-check
  DEPENDS assetcheck ${ZV_ASSET_CHECK_INPUTS} ${ZV_ASSET_CHECK_SOURCES}
  COMMENT "Checking that every picture the code asks for is packed")
