# Move effects: the effect pictures (effects/), the sixteen effect atlases (atlases/) and the
# contact sheet of every effect (build/contact-sheets/effects.png).
file(GLOB ZV_EFFECTS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/effects/*)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/effects
  COMMAND effectsc --content ${CMAKE_SOURCE_DIR}/content/effects --out ${ZV_ASSETS_DIR}
          --sheet ${CMAKE_BINARY_DIR}/contact-sheets/effects.png --stamp ${ZV_ASSETS_DIR}/.stamps/effects
  DEPENDS effectsc ${ZV_EFFECTS_SOURCES}
  COMMENT "Building the effect pictures, atlases and their contact sheet")
