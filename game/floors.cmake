# The game's floors, bottom first (docs/architecture.md, "The game's floors"). A folder may
# include the folders of the floors below its own and nothing above; folders on one floor do
# not include each other. Run at build time by game/CMakeLists.txt:
#   cmake -DGAME_DIR=<game folder> -DSTAMP=<file written when sound> -P floors.cmake
cmake_minimum_required(VERSION 3.25)
set(floors
  "motion sound tools publisher"
  "feedback outfits"
  "flow"
  "player"
  "track"
  "closets"
  "gates"
  "ironing"
  "racks"
  "hud"
  "score"
  "dump checks"
  "progress levelgen"
  "campaign")

set(level 0)
foreach(floor IN LISTS floors)
  separate_arguments(names UNIX_COMMAND "${floor}")
  foreach(name IN LISTS names)
    set(floor_of_${name} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE ${GAME_DIR} ${GAME_DIR}/*.h ${GAME_DIR}/*.cpp)
set(problems "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "^([a-z_]+)/")
    continue()  # the game's own registration at the root sees every folder
  endif()
  set(own ${CMAKE_MATCH_1})
  if(NOT DEFINED floor_of_${own})
    list(APPEND problems "game/${own}/ is on no floor: add it to the list in game/floors.cmake")
    continue()
  endif()
  file(STRINGS ${GAME_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/[a-z_]+/")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"game/([a-z_]+)/" _ "${line}")
    set(other ${CMAKE_MATCH_1})
    if(other STREQUAL own)
      continue()
    endif()
    if(NOT DEFINED floor_of_${other})
      list(APPEND problems "game/${source} includes game/${other}/, which is on no floor")
    elseif(floor_of_${other} EQUAL floor_of_${own})
      list(APPEND problems "game/${source} includes game/${other}/: folders of one floor do not include each other")
    elseif(floor_of_${other} GREATER floor_of_${own})
      list(APPEND problems "game/${source} includes game/${other}/, a floor above game/${own}/")
    endif()
  endforeach()
endforeach()

if(problems)
  list(REMOVE_DUPLICATES problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The game's floors are broken:\n  ${text}")
endif()
file(WRITE ${STAMP} "")
