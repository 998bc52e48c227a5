# Renders one ABC score into Ogg Vorbis (see cmake/scores.cmake). Called with ABC2MIDI, FLUIDSYNTH,
# SOUNDFONT, SOX, LOUDNESS (our measuring tool; empty in a cross build without one), CACHE (the folder
# of finished renders), SCORE and OUT.
#
# A score says how it is rendered in a comment line:
#   %render loop        a seamless loop: its header has "P:A" and its body is part A. The score is played
#                       once and twice over; the second pass of the two (the length they differ by) is cut
#                       out, so its start already holds the tails of the notes before it, just as it does
#                       when the game starts it again.
#   %render once 3.5    a one-shot: played once, at most 3.5 s, the last 0.4 s faded, silence trimmed.
# Every score is then brought to an integrated loudness of -16 LUFS and encoded at the quality its
# "%render quality Q" line asks (3 unless told).
set(_target_lufs -16)

include(${CMAKE_CURRENT_LIST_DIR}/score_key.cmake)
file(READ ${SCORE} _score)
deephaul_score_key(${SCORE} ${SOUNDFONT} _key)
set(_cached ${CACHE}/${_key}.ogg)
if(EXISTS ${_cached})
  file(COPY_FILE ${_cached} ${OUT})
  return()
endif()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # sox only warns of clipping; a clipped render is a fault all the same.
  if(NOT rc EQUAL 0 OR err MATCHES "[Ee]rror|clipped" OR out MATCHES "[Ee]rror")
    message(FATAL_ERROR "${what} failed for ${SCORE}:\n${out}${err}")
  endif()
  # abc2midi only warns of a voice whose bars do not add up, which would throw the voices (and a
  # loop's length) out of step: a fault too.
  if(what STREQUAL "abc2midi" AND "${out}${err}" MATCHES "Warning")
    message(FATAL_ERROR "abc2midi warns about ${SCORE}:\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# How many frames a WAV file holds.
function(frames_of wav var)
  run("sox --info" ${SOX} --i -s ${wav})
  string(STRIP "${run_output}" n)
  set(${var} ${n} PARENT_SCOPE)
endfunction()

set(_work ${CACHE}/work-${_key})
file(REMOVE_RECURSE ${_work})
file(MAKE_DIRECTORY ${_work})

# Plays `abc` through the soundfont into the float WAV `wav` (no chorus: its sweep would not meet itself
# at a loop's seam).
function(render abc wav text_var)
  file(WRITE ${_work}/${abc}.abc "${${text_var}}")
  run(abc2midi ${ABC2MIDI} ${_work}/${abc}.abc -o ${_work}/${abc}.mid -silent)
  run(fluidsynth ${FLUIDSYNTH} -q -n -i -C 0 -R 1 -g 0.4 -r 44100 -O float -T wav
      -F ${wav} ${SOUNDFONT} ${_work}/${abc}.mid)
endfunction()

set(_quality 3)
if(_score MATCHES "\n%render quality ([0-9]+)")
  set(_quality ${CMAKE_MATCH_1})
endif()

set(_cut ${_work}/cut.wav)
if(_score MATCHES "\n%render loop")
  string(FIND "${_score}" "\nP:A\n" _at)
  string(FIND "${_score}" "\nK:" _key_line)
  if(_at LESS 0 OR _key_line LESS 0 OR _at GREATER _key_line)
    message(FATAL_ERROR "${SCORE}: a looping score has \"P:A\" in its header (before K:) and its body as part A")
  endif()
  string(SUBSTRING "${_score}" 0 ${_at} _head)
  math(EXPR _rest_at "${_at} + 4")
  string(SUBSTRING "${_score}" ${_rest_at} -1 _rest)
  set(_twice_score "${_head}\nP:AA${_rest}")
  render(once ${_work}/once.wav _score)
  render(twice ${_work}/twice.wav _twice_score)
  frames_of(${_work}/once.wav _once)
  frames_of(${_work}/twice.wav _twice)
  math(EXPR _length "${_twice} - ${_once}")
  if(_length LESS 44100)
    message(FATAL_ERROR "${SCORE}: the loop is ${_length} frames long; is its body part A?")
  endif()
  run("sox trim" ${SOX} ${_work}/twice.wav ${_cut} trim ${_length}s ${_length}s)
elseif(_score MATCHES "\n%render once ([0-9.]+)")
  set(_most ${CMAKE_MATCH_1})
  render(once ${_work}/once.wav _score)
  # Silence off both ends, then at most the length asked, its last 0.4 s faded (a fade-in of the
  # reversed sound).
  run("sox trim" ${SOX} ${_work}/once.wav ${_cut} silence 1 0.005 -60d reverse silence 1 0.005 -66d
      reverse trim 0 ${_most} reverse fade t 0.4 reverse)
else()
  message(FATAL_ERROR "${SCORE}: no \"%render loop\" or \"%render once SECONDS\" line")
endif()

if(NOT LOUDNESS)
  # A cross build with no measuring tool (see cmake/scores.cmake): the peaks at -3 dBFS instead.
  run("sox level" ${SOX} ${_cut} -C ${_quality} ${_work}/out.ogg gain -n -3)
  file(COPY_FILE ${_work}/out.ogg ${OUT})
  file(REMOVE_RECURSE ${_work})
  return()
endif()
# Loudness: measure an encoding of the cut, then encode again with the gain that brings it to the target.
run("sox encode" ${SOX} ${_cut} -C ${_quality} ${_work}/probe.ogg)
run("loudness" ${LOUDNESS} --lufs ${_work}/probe.ogg)
string(STRIP "${run_output}" _lufs)
if(NOT _lufs MATCHES "^-?[0-9]+(\\.[0-9]+)?$")
  message(FATAL_ERROR "${SCORE}: its loudness could not be measured (${_lufs})")
endif()
# CMake has no floating-point arithmetic: sox adds the target and the measure's opposite itself.
if(_lufs MATCHES "^-(.*)$")
  set(_opposite ${CMAKE_MATCH_1})
else()
  set(_opposite -${_lufs})
endif()
run("sox level" ${SOX} ${_cut} -C ${_quality} ${_work}/out.ogg gain ${_target_lufs} gain ${_opposite})
file(COPY_FILE ${_work}/out.ogg ${_cached})
file(COPY_FILE ${_cached} ${OUT})
file(REMOVE_RECURSE ${_work})
