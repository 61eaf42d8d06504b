# Species, moves and move animations: the three archives of packed records, one side-view picture
# per species, and the contact sheet of every creature (build/contact-sheets/creatures.png).
file(GLOB ZV_SPECIES_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/species/*.json
  ${CMAKE_SOURCE_DIR}/content/moves/*.json
  ${CMAKE_SOURCE_DIR}/content/anims/*.json)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/species
  COMMAND speciesc --content ${CMAKE_SOURCE_DIR}/content --out ${ZV_ASSETS_DIR}
          --contact-sheet ${CMAKE_BINARY_DIR}/contact-sheets/creatures.png
          --stamp ${ZV_ASSETS_DIR}/.stamps/species
  DEPENDS speciesc ${ZV_SPECIES_SOURCES}
  COMMENT "Building species, moves, move animations and creature pictures")
