# Music from scores: every *.abc under assets/ is an ABC score, rendered at build time into the *.ogg
# beside it (cmake/render_score.cmake): abc2midi writes MIDI, fluidsynth plays it through the FluidR3_GM
# soundfont, sox cuts, levels and encodes it, and our deephaul_loudness tool measures it. Renders are
# kept in a folder of the build tree keyed by the score's content (cmake/score_key.cmake), so an
# unchanged score is never rendered again (not even after its output was deleted or the build folder's
# rules made anew); once every score is rendered, the renders no score needs any more are removed.
find_program(ABC2MIDI abc2midi)
find_program(FLUIDSYNTH fluidsynth)
set(DEEPHAUL_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH "General MIDI soundfont the music is rendered with")
if(NOT ABC2MIDI)
  message(FATAL_ERROR "abc2midi is missing: the music is rendered from ABC scores (Debian: apt-get install abcmidi, or run scripts/setup.sh)")
endif()
if(NOT FLUIDSYNTH)
  message(FATAL_ERROR "fluidsynth is missing: the music is rendered with it (Debian: apt-get install fluidsynth, or run scripts/setup.sh)")
endif()
if(NOT EXISTS ${DEEPHAUL_SOUNDFONT})
  message(FATAL_ERROR "the soundfont ${DEEPHAUL_SOUNDFONT} is missing: the music is rendered with it (Debian: apt-get install fluid-soundfont-gm, or run scripts/setup.sh)")
endif()
set(DEEPHAUL_SCORE_CACHE ${PROJECT_BINARY_DIR}/score_cache)
# The measuring tool runs during the build, so a cross build (the browser's) cannot use its own: it is
# given one built for this machine (DEEPHAUL_LOUDNESS_TOOL), or levels the music by its peaks alone.
set(DEEPHAUL_LOUDNESS_TOOL "" CACHE FILEPATH "deephaul_loudness built for the build machine, for cross builds")
if(CMAKE_CROSSCOMPILING)
  set(_loudness ${DEEPHAUL_LOUDNESS_TOOL})
  set(_loudness_target)
  if(NOT _loudness)
    message(WARNING "a cross build without DEEPHAUL_LOUDNESS_TOOL: the music is levelled by its peaks, not to -16 LUFS")
  endif()
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/loudness ${PROJECT_BINARY_DIR}/tools/loudness)
  set(_loudness $<TARGET_FILE:deephaul_loudness_tool>)
  set(_loudness_target deephaul_loudness_tool)
endif()

# Adds the rule that renders the score `src` (`rel` under assets/) into `out`.
function(deephaul_score_rule src rel out)
  get_filename_component(outdir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${CMAKE_COMMAND} -DABC2MIDI=${ABC2MIDI} -DFLUIDSYNTH=${FLUIDSYNTH} -DSOUNDFONT=${DEEPHAUL_SOUNDFONT}
            -DSOX=${SOX} -DLOUDNESS=${_loudness} -DCACHE=${DEEPHAUL_SCORE_CACHE}
            -DSCORE=${src} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/render_score.cmake
    DEPENDS ${src} ${PROJECT_SOURCE_DIR}/cmake/render_score.cmake ${PROJECT_SOURCE_DIR}/cmake/score_key.cmake
            ${_loudness_target}
    COMMENT "music ${rel}" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY DEEPHAUL_SCORES ${src})
  set_property(GLOBAL APPEND PROPERTY DEEPHAUL_SCORE_OUTPUTS ${out})
endfunction()

# Adds the rule that, after every score of the rules above is rendered, removes from the cache the
# renders that no score needs now (an old render of a changed score, of one removed); sets `var` to
# the stamp it leaves, for the asset target to depend on.
function(deephaul_score_prune_rule var)
  get_property(scores GLOBAL PROPERTY DEEPHAUL_SCORES)
  get_property(outs GLOBAL PROPERTY DEEPHAUL_SCORE_OUTPUTS)
  list(JOIN scores "\n" text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/score_list.txt CONTENT "${text}\n" @ONLY)
  set(stamp ${DEEPHAUL_SCORE_CACHE}/pruned.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DEEPHAUL_SCORE_CACHE}
    COMMAND ${CMAKE_COMMAND} -DCACHE=${DEEPHAUL_SCORE_CACHE} -DSOUNDFONT=${DEEPHAUL_SOUNDFONT}
            -DSCORES_LIST=${PROJECT_BINARY_DIR}/score_list.txt -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/prune_scores.cmake
    DEPENDS ${outs} ${PROJECT_BINARY_DIR}/score_list.txt ${PROJECT_SOURCE_DIR}/cmake/prune_scores.cmake
            ${PROJECT_SOURCE_DIR}/cmake/score_key.cmake
    COMMENT "score cache: renders no score needs any more" VERBATIM)
  set(${var} ${stamp} PARENT_SCOPE)
endfunction()
