# Removes from the score cache (CACHE) every render that none of the scores listed in SCORES_LIST (one
# path a line) needs now, and the work folders of renders that stopped halfway; then touches STAMP.
# Run by the build after every score is rendered (cmake/scores.cmake), so a changed score leaves no
# old render behind. SOUNDFONT is the one the renders are made with.
cmake_minimum_required(VERSION 3.20)  # a script of its own: IN_LIST and the function list dir
include(${CMAKE_CURRENT_LIST_DIR}/score_key.cmake)

file(STRINGS ${SCORES_LIST} _scores)
set(_needed)
foreach(score IN LISTS _scores)
  deephaul_score_key(${score} ${SOUNDFONT} _key)
  list(APPEND _needed ${CACHE}/${_key}.ogg)
endforeach()
file(GLOB _kept LIST_DIRECTORIES true ${CACHE}/*.ogg ${CACHE}/work-*)
foreach(entry IN LISTS _kept)
  if(NOT entry IN_LIST _needed)
    file(REMOVE_RECURSE ${entry})
    get_filename_component(_name ${entry} NAME)
    message(STATUS "score cache: removed ${_name}, which no score needs any more")
  endif()
endforeach()
file(TOUCH ${STAMP})
