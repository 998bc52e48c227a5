# Builds the asset root in the build tree from the sources under assets/:
#   *.svg  -> *.png  (rsvg-convert, at the SVG's own size)
#   *.sox  -> *.ogg  (a sox recipe: the file holds the arguments that follow "sox -n -r 44100 -c 1 out.ogg")
#   *.abc  -> *.ogg  (an ABC score, rendered with a synthesizer: cmake/scores.cmake)
#   everything else (catalogues, animation and particle data) is copied as it is.
set(DEEPHAUL_ASSET_ROOT ${PROJECT_BINARY_DIR}/assets)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX sox REQUIRED)
include(${PROJECT_SOURCE_DIR}/cmake/scores.cmake)
find_program(B2SUM b2sum REQUIRED)  # coreutils

file(GLOB_RECURSE _asset_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets ${PROJECT_SOURCE_DIR}/assets/*)
set(_asset_outputs)
foreach(rel IN LISTS _asset_sources)
  set(src ${PROJECT_SOURCE_DIR}/assets/${rel})
  get_filename_component(ext ${rel} LAST_EXT)
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(stem ${rel} NAME_WLE)
  if(dir)
    set(outdir ${DEEPHAUL_ASSET_ROOT}/${dir})
  else()
    set(outdir ${DEEPHAUL_ASSET_ROOT})
  endif()
  if(ext STREQUAL ".svg")
    set(out ${outdir}/${stem}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${RSVG_CONVERT} ${src} -o ${out}
      DEPENDS ${src} COMMENT "image ${rel}" VERBATIM)
  elseif(ext STREQUAL ".sox")
    set(out ${outdir}/${stem}.ogg)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
      COMMAND ${CMAKE_COMMAND} -DSOX=${SOX} -DRECIPE=${src} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/render_sound.cmake
      DEPENDS ${src} ${PROJECT_SOURCE_DIR}/cmake/render_sound.cmake COMMENT "sound ${rel}" VERBATIM)
  elseif(ext STREQUAL ".abc")
    set(out ${outdir}/${stem}.ogg)
    deephaul_score_rule(${src} ${rel} ${out})
  else()
    set(out ${outdir}/${stem}${ext})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
      DEPENDS ${src} COMMENT "data ${rel}" VERBATIM)
  endif()
  list(APPEND _asset_outputs ${out})
endforeach()
# The list of what the asset root holds, each file with its checksum (BLAKE2b, fast to check at every
# start) as built: the game checks it at
# start-up and never decodes a file that differs (a damaged one); --check-data does the same, and that
# every listed file is there, so an empty or foreign folder is told apart from the game's own. The
# names are known when configuring; the checksums only once the files are built, so a build step
# writes the list after them.
set(_asset_names_text "")
foreach(out IN LISTS _asset_outputs)
  file(RELATIVE_PATH rel ${DEEPHAUL_ASSET_ROOT} ${out})
  string(APPEND _asset_names_text "${rel}\n")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/asset_names.txt CONTENT "${_asset_names_text}" @ONLY)
add_custom_command(OUTPUT ${DEEPHAUL_ASSET_ROOT}/assets.list
  COMMAND ${CMAKE_COMMAND} -DB2SUM=${B2SUM} -DROOT=${DEEPHAUL_ASSET_ROOT} -DNAMES=${PROJECT_BINARY_DIR}/asset_names.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/asset_list.cmake
  DEPENDS ${_asset_outputs} ${PROJECT_BINARY_DIR}/asset_names.txt ${PROJECT_SOURCE_DIR}/cmake/asset_list.cmake
  COMMENT "asset list with checksums" VERBATIM)
deephaul_score_prune_rule(_score_prune_stamp)
add_custom_target(deephaul_assets ALL DEPENDS ${_asset_outputs} ${DEEPHAUL_ASSET_ROOT}/assets.list ${_score_prune_stamp})
