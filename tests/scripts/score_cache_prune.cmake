# The score cache's pruning (cmake/prune_scores.cmake) on a cache of its own: the renders the listed
# scores need stay, an old render of a changed score, a render of a removed score and a render's
# leftover work folder go, and nothing else in the folder is touched. Run with -DWORK=<a scratch folder>.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/score_key.cmake)
set(_prune ${CMAKE_CURRENT_LIST_DIR}/../../cmake/prune_scores.cmake)

file(REMOVE_RECURSE ${WORK})
set(_cache ${WORK}/cache)
file(MAKE_DIRECTORY ${_cache})
file(WRITE ${WORK}/font.sf2 "a soundfont")
file(WRITE ${WORK}/a.abc "X:1\nT:a\n%render once 1\nK:C\nC\n")
file(WRITE ${WORK}/b.abc "X:1\nT:b\n%render once 1\nK:C\nD\n")
file(WRITE ${WORK}/list.txt "${WORK}/a.abc\n${WORK}/b.abc\n")

function(key_of score var)
  deephaul_score_key(${score} ${WORK}/font.sf2 k)
  set(${var} ${k} PARENT_SCOPE)
endfunction()
function(prune)
  execute_process(COMMAND ${CMAKE_COMMAND} -DCACHE=${_cache} -DSOUNDFONT=${WORK}/font.sf2
                          -DSCORES_LIST=${WORK}/list.txt -DSTAMP=${_cache}/pruned.stamp -P ${_prune}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the pruning failed: ${out}${err}")
  endif()
endfunction()
function(expect path there)
  if(there AND NOT EXISTS ${path})
    message(FATAL_ERROR "${path} was removed, but a score needs it")
  elseif(NOT there AND EXISTS ${path})
    message(FATAL_ERROR "${path} was kept, but no score needs it")
  endif()
endfunction()

key_of(${WORK}/a.abc _a)
key_of(${WORK}/b.abc _b_old)
file(WRITE ${_cache}/${_a}.ogg "render of a")
file(WRITE ${_cache}/${_b_old}.ogg "render of b")
file(WRITE ${_cache}/0123456789abcdef.ogg "render of a score removed since")
file(MAKE_DIRECTORY ${_cache}/work-0123456789abcdef)
file(WRITE ${_cache}/notes.txt "not a render")

prune()
expect(${_cache}/${_a}.ogg TRUE)
expect(${_cache}/${_b_old}.ogg TRUE)
expect(${_cache}/0123456789abcdef.ogg FALSE)
expect(${_cache}/work-0123456789abcdef FALSE)
expect(${_cache}/notes.txt TRUE)
expect(${_cache}/pruned.stamp TRUE)

# b changes: its new render is made, and the old one goes at the next pruning.
file(APPEND ${WORK}/b.abc "E\n")
key_of(${WORK}/b.abc _b)
if(_b STREQUAL _b_old)
  message(FATAL_ERROR "a changed score keeps its key")
endif()
file(WRITE ${_cache}/${_b}.ogg "new render of b")
prune()
expect(${_cache}/${_a}.ogg TRUE)
expect(${_cache}/${_b}.ogg TRUE)
expect(${_cache}/${_b_old}.ogg FALSE)

# The same renders again: nothing goes.
prune()
expect(${_cache}/${_a}.ogg TRUE)
expect(${_cache}/${_b}.ogg TRUE)
file(REMOVE_RECURSE ${WORK})
