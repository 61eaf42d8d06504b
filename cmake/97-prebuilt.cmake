# Files the game's start reads instead of doing the work itself: the texture-font atlas rendered
# ahead (fonts/delicious-heavy.glyphs) and the start pictures' pixels (ui/<name>.pixels), made
# from the built font and interface pictures. The game makes them itself when one is missing.
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/prebuilt
  COMMAND prebuiltc --assets ${ZV_ASSETS_DIR} --stamp ${ZV_ASSETS_DIR}/.stamps/prebuilt
  DEPENDS prebuiltc ${ZV_ASSETS_DIR}/.stamps/content-core
  COMMENT "Making the start's prebuilt texture font and pictures")
