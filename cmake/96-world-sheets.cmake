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
