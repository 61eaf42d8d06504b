# Contact sheets of the NPC looks and the map decorations (build/contact-sheets/npcs.png and
# decorations.png), drawn from their SVG sources so the whole set can be judged at once.
file(GLOB ZV_NPC_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/npcs/*.svg)
file(GLOB ZV_DECORATION_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/decorations/*.svg)
zv_add_content(
  OUTPUT ${CMAKE_BINARY_DIR}/contact-sheets/npcs.png
  COMMAND svgsheet --dir ${CMAKE_SOURCE_DIR}/content/npcs --out ${CMAKE_BINARY_DIR}/contact-sheets/npcs.png
          --cell 110 --columns 14
  DEPENDS svgsheet ${ZV_NPC_SVGS}
  COMMENT "Drawing the contact sheet of the NPC looks")
zv_add_content(
  OUTPUT ${CMAKE_BINARY_DIR}/contact-sheets/decorations.png
  COMMAND svgsheet --dir ${CMAKE_SOURCE_DIR}/content/decorations --out ${CMAKE_BINARY_DIR}/contact-sheets/decorations.png
          --cell 160 --columns 12
  DEPENDS svgsheet ${ZV_DECORATION_SVGS}
  COMMENT "Drawing the contact sheet of the map decorations")
# Contact sheet of the rooms, caves and arenas as the game shows them (build/contact-sheets/
# maps-inside.png): each map shot through the app, headless, from its arrival tile and after a walk
# up into it. The app is built from the content, so this sheet is its own target, made after the
# app; it is shot again when a map source changes, not on every rebuild of the app.
file(GLOB ZV_MAP_SHEET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/maps/*.map)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/contact-sheets/maps-inside.png
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/mapsc/shoot_maps.sh $<TARGET_FILE:zorodevezuvede>
          ${CMAKE_BINARY_DIR}/contact-sheets/maps-inside ${CMAKE_SOURCE_DIR}/content/world/world.json building cave arena
  COMMAND svgsheet --dir ${CMAKE_BINARY_DIR}/contact-sheets/maps-inside
          --out ${CMAKE_BINARY_DIR}/contact-sheets/maps-inside.png --cell 400 --columns 6
  DEPENDS svgsheet ${CMAKE_SOURCE_DIR}/tools/mapsc/shoot_maps.sh ${ZV_MAP_SHEET_SOURCES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM
  COMMENT "Shooting the rooms, caves and arenas for their contact sheet")
add_custom_target(map-sheets ALL DEPENDS ${CMAKE_BINARY_DIR}/contact-sheets/maps-inside.png)
add_dependencies(map-sheets zorodevezuvede)
