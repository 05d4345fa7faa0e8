# The browser build: the game's libraries compiled by Emscripten, the web
# backend, the page's program and the static site under ${CMAKE_BINARY_DIR}/site.
# Configured by web/build.sh with emcmake; VELMORA_WEB_PREFIX holds the
# libraries web/deps.sh built (Bullet, SDL2, FreeType, SDL2_ttf).
set(VELMORA_WEB_PREFIX "" CACHE PATH "Where web/deps.sh installed the web build's libraries")
if(NOT EXISTS "${VELMORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VELMORA_WEB_PREFIX (${VELMORA_WEB_PREFIX}) lacks the libraries: run web/build.sh")
endif()
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${FONT_DIR}/${font})
    message(FATAL_ERROR "${FONT_DIR}/${font} is missing (apt-get install fonts-dejavu-core)")
  endif()
endforeach()

# Header-only libraries come from the machine's Debian packages through a
# folder of links, so that no other system header reaches Emscripten.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
# The desktop's command line (CLI11) and SQLite's header come too: the page
# builds the same libraries as the desktop, and the linker leaves out the
# desktop's runners, which the page never calls.
foreach(dir glm spdlog fmt stb CLI sqlite3.h)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run ./setup.sh once to install the packages")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

# Routines hand over to one another with tail calls (symmetric transfer).
# Only those: Emscripten's clang 14 passes a by-value struct (a glm vector, a
# colour) of a call it turns into a tail call in the caller's stack frame,
# which the call has already given up, so the callee reads what overwrote it
# (every cone of Shapes::Cone came out black). The routines' hand-overs are
# "musttail" calls with no such argument and stay tail calls.
# SSE headers map onto WebAssembly's SIMD. The game is built at -O3 as the
# libraries are (web/deps.sh): the page's main thread runs all of it each frame.
add_compile_options(-O3 -msimd128 -msse -mtail-call -fno-optimize-sibling-calls
                    -Wno-deprecated-experimental-coroutine
                    -Wno-unknown-pragmas)
add_link_options(-O3 -mtail-call)

# What the libraries link (cmake/Libraries.cmake): the page's own builds.
add_library(velmora_platform INTERFACE)
target_include_directories(velmora_platform INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/cmake/web)
target_include_directories(velmora_platform SYSTEM INTERFACE ${WEB_INCLUDE} ${WEB_INCLUDE}/stb
                           ${VELMORA_WEB_PREFIX}/include/bullet)
target_compile_definitions(velmora_platform INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL
                           SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
target_link_libraries(velmora_platform INTERFACE ${VELMORA_WEB_PREFIX}/lib/libbullet.a)
add_library(velmora_window INTERFACE)
target_include_directories(velmora_window SYSTEM INTERFACE ${VELMORA_WEB_PREFIX}/include/SDL2)
target_link_libraries(velmora_window INTERFACE ${VELMORA_WEB_PREFIX}/lib/libSDL2_ttf.a
                      ${VELMORA_WEB_PREFIX}/lib/libfreetype.a ${VELMORA_WEB_PREFIX}/lib/libSDL2.a)
# The game's folders link as one group (cmake/Libraries.cmake); wasm-ld takes the
# same flags as the desktop's linker.
if(NOT CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED)
  set(CMAKE_CXX_LINK_GROUP_USING_RESCAN "LINKER:--start-group" "LINKER:--end-group")
  set(CMAKE_CXX_LINK_GROUP_USING_RESCAN_SUPPORTED TRUE)
endif()

set(VELMORA_BUILD BROWSER)
include(${CMAKE_SOURCE_DIR}/cmake/Libraries.cmake)

# Emscripten's clang 14 crashes splitting the wave routines' coroutines at -O2.
set_source_files_properties(${CMAKE_SOURCE_DIR}/enemies/EnemyManager.cpp PROPERTIES COMPILE_OPTIONS -O1)

# The page's program: velmora.js and velmora.wasm, the fonts inside.
set(SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(velmora PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE})
target_link_options(velmora PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sEXIT_RUNTIME=0 -sINVOKE_RUN=1
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  # SDL's Web Audio code calls these; Emscripten adds them only for its own SDL port.
  # (The list is a file: the shell would take its $ names for variables.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/SdlLibraryFunctions.json
  "SHELL:--embed-file ${FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--embed-file ${FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

# The home-screen icons, painted by the game's own sprite painter: a small
# program run under node at build time.
target_link_options(velmora-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1)
set(ICONS ${SITE}/icons/icon-192.png ${SITE}/icons/icon-512.png)
add_custom_command(OUTPUT ${ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE}/icons
  COMMAND node --no-experimental-fetch $<TARGET_FILE:velmora-icons> ${SITE}/icons 192 512
  DEPENDS velmora-icons VERBATIM)

# The static files, and the service worker whose cache is named after a hash
# of everything it caches: a new build replaces the old cache.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/page -DSITE=${SITE}
          -P ${CMAKE_SOURCE_DIR}/cmake/web/StageSite.cmake
  DEPENDS velmora ${ICONS} ${PAGE_FILES} ${CMAKE_SOURCE_DIR}/cmake/web/StageSite.cmake
  VERBATIM)
