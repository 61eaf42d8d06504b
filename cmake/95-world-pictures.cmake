# The world pictures: the NPC looks (content/npcs/<picture>.svg) and the decorations
# (content/decorations/<picture>.svg), one SVG per picture name of the game's two tables
# (game/utils/records/NPCLibraryRecord.cpp and game/utils/records/DecorationDefinitionRecord.cpp). Each SVG found
# is copied into the assets folder (npcs/, decorations/), where the game draws it the first time it
# is shown. Nothing stands in for a picture that is not drawn yet: the step lists those names (and
# writes them to world-pictures-missing.txt in the assets folder), and a file whose name no table
# knows fails the build.
#
# The same file runs as the build step's script (cmake -P), told apart by CMAKE_SCRIPT_MODE_FILE.
if(CMAKE_SCRIPT_MODE_FILE)
  set(missing "")
  set(missing_count 0)
  foreach(kind npcs decorations)
    if(kind STREQUAL "npcs")
      file(READ ${ZV_SRC}/game/utils/records/NPCLibraryRecord.cpp table)
      string(REGEX MATCHALL "\"npcc?_[a-z0-9_]+\"" names "${table}")
    else()
      file(READ ${ZV_SRC}/game/utils/records/DecorationDefinitionRecord.cpp table)
      string(REGEX MATCHALL "\"[a-z0-9_]+\"}|\"[a-z0-9_]+\", true" names "${table}")
    endif()
    set(wanted "")
    foreach(n ${names})
      string(REGEX REPLACE "^\"([a-z0-9_]+)\".*$" "\\1" n "${n}")
      list(APPEND wanted ${n})
    endforeach()
    list(REMOVE_DUPLICATES wanted)
    file(MAKE_DIRECTORY ${ZV_OUT}/${kind})
    file(GLOB drawn RELATIVE ${ZV_SRC}/content/${kind} ${ZV_SRC}/content/${kind}/*.svg)
    foreach(f ${drawn})
      string(REGEX REPLACE "\\.svg$" "" n "${f}")
      list(FIND wanted ${n} at)
      if(at LESS 0)
        message(FATAL_ERROR "content/${kind}/${f}: no picture of the game's table has this name")
      endif()
      file(READ ${ZV_SRC}/content/${kind}/${f} svg)
      if(NOT svg MATCHES "<svg")
        message(FATAL_ERROR "content/${kind}/${f}: not an SVG picture")
      endif()
      configure_file(${ZV_SRC}/content/${kind}/${f} ${ZV_OUT}/${kind}/${f} COPYONLY)
    endforeach()
    foreach(n ${wanted})
      if(NOT EXISTS ${ZV_SRC}/content/${kind}/${n}.svg)
        string(APPEND missing "${kind}/${n}\n")
        math(EXPR missing_count "${missing_count} + 1")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${ZV_OUT}/world-pictures-missing.txt "${missing}")
  if(missing_count GREATER 0)
    message(STATUS "World pictures not drawn yet (${missing_count}), listed in ${ZV_OUT}/world-pictures-missing.txt")
  endif()
  file(WRITE ${ZV_OUT}/.stamps/world-pictures "")
  return()
endif()

file(GLOB ZV_WORLD_PICTURES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/npcs/*.svg
  ${CMAKE_SOURCE_DIR}/content/decorations/*.svg)
zv_add_content(
  OUTPUT ${ZV_ASSETS_DIR}/.stamps/world-pictures
  COMMAND ${CMAKE_COMMAND} -DZV_SRC=${CMAKE_SOURCE_DIR} -DZV_OUT=${ZV_ASSETS_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/95-world-pictures.cmake
  DEPENDS ${ZV_WORLD_PICTURES} ${CMAKE_SOURCE_DIR}/game/utils/records/NPCLibraryRecord.cpp
          ${CMAKE_SOURCE_DIR}/game/utils/records/DecorationDefinitionRecord.cpp
  COMMENT "Copying the NPC looks and decoration pictures")
