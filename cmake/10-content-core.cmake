# The core content: the game font, the interface pictures (with their contact sheet,
# build/contact-sheets/interface.png), the sound effects and the music tracks.
# contentc rewrites an asset only when its bytes change and touches the stamp on every run.
file(GLOB_RECURSE ZV_CONTENT_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/ui/*
  ${CMAKE_SOURCE_DIR}/content/audio/*
  ${CMAKE_SOURCE_DIR}/content/fonts/*)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/content-core
  COMMAND contentc --content ${CMAKE_SOURCE_DIR}/content --out ${ZV_ASSETS_DIR}
          --sheet ${CMAKE_BINARY_DIR}/contact-sheets/interface.png
          --loudness-report ${CMAKE_BINARY_DIR}/contact-sheets/loudness.txt --stamp ${ZV_ASSETS_DIR}/.stamps/content-core
  DEPENDS contentc ${ZV_CONTENT_CORE_SOURCES}
  COMMENT "Building the core content (font, interface pictures, sounds, music)")
