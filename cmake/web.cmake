# The browser build's libraries (emcmake, Debian's emscripten): static WebAssembly archives that
# scripts/web.sh built from Debian's own source packages into cache folders of its own, which it names
# in CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH. They stand in under the desktop's target names, so the
# targets below link the same way on both.
# Each library has a folder of its own, so each brings its own header folder. They come as -I, ahead of
# the system's: emscripten's own sysroot holds an SDL 1 <SDL.h>.
set(_web_sdl_includes)
foreach(header SDL SDL_image SDL_mixer SDL_ttf)
  find_path(DEEPHAUL_WEB_${header}_INCLUDE SDL2/${header}.h REQUIRED)
  list(APPEND _web_sdl_includes ${DEEPHAUL_WEB_${header}_INCLUDE} ${DEEPHAUL_WEB_${header}_INCLUDE}/SDL2)
endforeach()
list(REMOVE_DUPLICATES _web_sdl_includes)
set(_web_sdl_libs)
# Static archives in the order they call each other: SDL_ttf on FreeType, everything on SDL.
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  find_library(DEEPHAUL_WEB_${lib} NAMES ${lib} REQUIRED)
  list(APPEND _web_sdl_libs ${DEEPHAUL_WEB_${lib}})
endforeach()
add_library(deephaul_web_sdl INTERFACE)
target_include_directories(deephaul_web_sdl INTERFACE ${_web_sdl_includes})
target_link_libraries(deephaul_web_sdl INTERFACE ${_web_sdl_libs})
add_library(PkgConfig::SDL2 ALIAS deephaul_web_sdl)

find_path(DEEPHAUL_WEB_SODIUM_INCLUDE sodium.h REQUIRED)
find_library(DEEPHAUL_WEB_SODIUM NAMES sodium REQUIRED)
add_library(PkgConfig::SODIUM INTERFACE IMPORTED)
set_target_properties(PkgConfig::SODIUM PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${DEEPHAUL_WEB_SODIUM_INCLUDE}"
  INTERFACE_LINK_LIBRARIES "${DEEPHAUL_WEB_SODIUM}")

find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# Header-only: the floating-point number parsing that emscripten's libc++ lacks (engine/compat.h).
find_path(DEEPHAUL_WEB_FAST_FLOAT_INCLUDE fast_float/fast_float.h REQUIRED)
# One thread: a threaded WebAssembly module needs cross-origin isolation from the server.
add_library(Threads::Threads INTERFACE IMPORTED)

# The font the game looks for first, packed into the data pack at the same path.
set(DEEPHAUL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH
  "DejaVu Sans from fonts-dejavu-core, bundled with the browser build")
if(NOT EXISTS ${DEEPHAUL_WEB_FONT})
  message(FATAL_ERROR "no ${DEEPHAUL_WEB_FONT}: install fonts-dejavu-core")
endif()

# Every target of ours: C++ exceptions on (bad files are caught, never fatal).
function(deephaul_web_flags target)
  target_compile_options(${target} INTERFACE -fexceptions
    # engine/compat.h takes <experimental/coroutine> where there is no <coroutine>, as here.
    -Wno-deprecated-experimental-coroutine)
  target_link_options(${target} INTERFACE -fexceptions)
endfunction()

# The program: deephaul.js, deephaul.wasm and deephaul.data (the asset root and the font), with
# web/index.html and web/shell.js of ours beside them. The asset root goes where the game looks for an
# installed one from its own folder ("/"), so nothing in the game needs to know it is in a browser.
function(deephaul_web_program target)
  set(installed_assets "/${CMAKE_INSTALL_DATADIR}/deephaul/assets")
  # What SDL's audio calls in emscripten's JavaScript library without asking for it (a file: a '$' on
  # the command line would meet make and the shell).
  set(library_funcs ${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.json)
  file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    # A save waits for the browser's storage to confirm it (engine/browser.cpp): Asyncify lets the game
    # sleep there. Every function that may lie between a frame and that wait is instrumented, indirect
    # calls included (a save is reached through std::function and virtual calls); the saved stack of a
    # sleep may be deep.
    -sASYNCIFY=1 "SHELL:-s ASYNCIFY_IMPORTS=['deephaul_store_wait']" -sASYNCIFY_STACK_SIZE=65536
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:--preload-file ${DEEPHAUL_ASSET_ROOT}@${installed_assets}"
    "SHELL:--preload-file ${DEEPHAUL_WEB_FONT}@${DEEPHAUL_WEB_FONT}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${DEEPHAUL_WEB_FONT}")
  add_dependencies(${target} deephaul_assets)
  # The page and its shell, and the font's licence (it travels with the font), copied whenever they change.
  set(page_files)
  foreach(pair "web/index.html=index.html" "web/shell.js=shell.js")
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 from)
    list(GET pair 1 to)
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${to}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/${from} ${CMAKE_CURRENT_BINARY_DIR}/${to}
      DEPENDS ${PROJECT_SOURCE_DIR}/${from} VERBATIM)
    list(APPEND page_files ${CMAKE_CURRENT_BINARY_DIR}/${to})
  endforeach()
  set(licence /usr/share/doc/fonts-dejavu-core/copyright)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/DejaVu-LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${licence} ${CMAKE_CURRENT_BINARY_DIR}/DejaVu-LICENSE.txt
    DEPENDS ${licence} VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page_files} ${CMAKE_CURRENT_BINARY_DIR}/DejaVu-LICENSE.txt)
  add_dependencies(${target} ${target}_page)
endfunction()
