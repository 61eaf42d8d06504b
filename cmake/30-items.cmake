# The item catalogue: the packed items file, the item pictures and a contact sheet of them.
file(GLOB_RECURSE ZV_ITEMS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/items/*.json
     ${CMAKE_SOURCE_DIR}/content/items/*.svg)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/items
  COMMAND itemsc --content ${CMAKE_SOURCE_DIR}/content/items --out ${ZV_ASSETS_DIR}
          --sheet ${CMAKE_BINARY_DIR}/contact/items.png --stamp ${ZV_ASSETS_DIR}/.stamps/items
  DEPENDS itemsc ${ZV_ITEMS_SOURCES}
  COMMENT "Building the item catalogue (items file, item pictures, contact sheet)")
