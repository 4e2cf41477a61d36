# The README's Layout is the map of src/: it names every file directly in src/ (as itself
# or as "stem.*") and every folder below it (as its path from src/, or, for a folder inside
# a named one, as "name/" in its parent's description). A file or folder added without a
# line there fails this, so the map cannot drift from the tree again.
#
#   cmake -DSRC=<src folder> -DREADME=<README.md> -P CheckReadmeLayout.cmake

file(READ ${README} readme)
string(FIND "${readme}" "\n## Layout\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} has no \"## Layout\" section")
endif()
string(SUBSTRING "${readme}" ${at} -1 readme)
# The map is the section's first code block.
string(REGEX MATCH "\n```\n(.*)" readme "${readme}")
string(FIND "${CMAKE_MATCH_1}" "\n```" end)
string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} map)

set(missing)
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SRC}/${entry})
    continue()
  endif()
  string(REGEX REPLACE "\\.[^.]*$" ".*" stem "${entry}")
  string(FIND "${map}" "src/${entry}" named)
  string(FIND "${map}" "src/${stem}" namedByStem)
  if(named EQUAL -1 AND namedByStem EQUAL -1)
    list(APPEND missing "src/${entry}")
  endif()
endforeach()

file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  string(FIND "${map}" "src/${folder}/" named)
  if(named EQUAL -1)
    # Inside a folder the map names, its own name in that folder's description is enough.
    cmake_path(GET folder FILENAME name)
    cmake_path(GET folder PARENT_PATH parent)
    string(FIND "${map}" "src/${parent}/" parentNamed)
    string(FIND "${map}" "${name}/" nameNamed)
    if(parent STREQUAL "" OR parentNamed EQUAL -1 OR nameNamed EQUAL -1)
      list(APPEND missing "src/${folder}/")
    endif()
  endif()
endforeach()

if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "the README's Layout does not name:\n  ${listed}")
endif()
