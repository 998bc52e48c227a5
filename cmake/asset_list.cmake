# Writes the asset list of a built asset root: "CHECKSUM  PATH" a line for every file the build made,
# the checksum being BLAKE2b-256 of the file as built (b2sum -l 256; the game checks it with
# libsodium's crypto_generichash), so this runs as a build step, after the files are made.
#   cmake -DB2SUM=<b2sum> -DROOT=<asset root> -DNAMES=<file of relative paths, one a line> -P asset_list.cmake
file(STRINGS ${NAMES} _names)
execute_process(COMMAND ${B2SUM} -l 256 -- ${_names}
  WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE _text RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "asset list: b2sum failed (${_result})")
endif()
# Written beside it and moved over it, so a build cut short never leaves half a list.
file(WRITE ${ROOT}/assets.list.tmp "${_text}")
file(RENAME ${ROOT}/assets.list.tmp ${ROOT}/assets.list)
