# The program's libraries and programs, one list for the desktop build
# (CMakeLists.txt) and the browser build (cmake/Web.cmake). Each folder is one
# library: every .cpp under it, less those under a deeper folder that is a
# library of its own and the programs' main files. New files are picked up at
# the next build; a new folder is one more line below (a game folder: one more
# name in cmake/GameFolders.cmake).
#
# What a build links from outside comes in through two interface targets that
# each build defines its own way before including this file:
#   velmora_platform  the engine's libraries (GLM, Bullet, spdlog, SQLite, stb) and include paths
#   velmora_window    the window's (SDL2, SDL2_ttf, OpenGL ES 3 or WebGL 2)
# The builds differ by backend only: what is marked BROWSER calls into the page
# and only Emscripten compiles it; what is marked DESKTOP is the desktop's
# program. Both build everything else, the web backend's rules too (the
# desktop's tests run them against a fake page).

# The game itself, one folder per subsystem (CONVENTIONS.md), in its layer order.
include(${CMAKE_CURRENT_LIST_DIR}/GameFolders.cmake)

# velmora_library(NAME FOLDER [BROWSER|DESKTOP] LINKS ...): the library velmora_NAME of FOLDER.
function(velmora_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BROWSER;DESKTOP" "" "LINKS")
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VELMORA_${name}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY VELMORA_${name}_LINKS ${arg_LINKS})
  set(only BOTH)
  if(arg_BROWSER)
    set(only BROWSER)
  elseif(arg_DESKTOP)
    set(only DESKTOP)
  endif()
  set_property(GLOBAL PROPERTY VELMORA_${name}_BUILT ${only})
endfunction()

# velmora_program(NAME MAIN [BROWSER|DESKTOP] LINKS ...): a program and its main file.
function(velmora_program name main)
  cmake_parse_arguments(PARSE_ARGV 2 arg "BROWSER;DESKTOP" "" "LINKS")
  set_property(GLOBAL APPEND PROPERTY VELMORA_MAIN_FILES ${CMAKE_SOURCE_DIR}/${main})
  if((arg_BROWSER AND NOT VELMORA_BUILD STREQUAL "BROWSER") OR (arg_DESKTOP AND NOT VELMORA_BUILD STREQUAL "DESKTOP"))
    return()
  endif()
  add_executable(${name} ${CMAKE_SOURCE_DIR}/${main})
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
endfunction()

velmora_library(engine engine LINKS PUBLIC velmora_platform)
velmora_library(sdl engine/backends/sdl LINKS PUBLIC velmora_engine PRIVATE velmora_window)
velmora_library(web engine/backends/web LINKS PUBLIC velmora_sdl)
velmora_library(emscripten engine/backends/web/emscripten BROWSER LINKS PUBLIC velmora_web)
foreach(folder ${VELMORA_GAME_FOLDERS})
  velmora_library(${folder} ${folder} LINKS PUBLIC velmora_engine)
endforeach()
velmora_library(content content LINKS PUBLIC velmora_game)
velmora_library(app app LINKS PUBLIC velmora_content velmora_sdl)
velmora_library(page app/web LINKS PUBLIC velmora_app velmora_web)
velmora_library(page_emscripten app/web/emscripten BROWSER LINKS PUBLIC velmora_page velmora_emscripten)

velmora_program(velmora app/main.cpp DESKTOP LINKS velmora_app)
velmora_program(velmora app/web/WebMain.cpp BROWSER LINKS velmora_page_emscripten)
velmora_program(velmora-icons app/web/IconTool.cpp BROWSER LINKS velmora_app)

# The game folders include one another both ways in places: linked as one
# group, each finds the others' symbols whatever the order.
set(game_members)
foreach(folder ${VELMORA_GAME_FOLDERS})
  list(APPEND game_members velmora_${folder})
endforeach()
list(JOIN game_members "," game_members)
add_library(velmora_game INTERFACE)
target_link_libraries(velmora_game INTERFACE "$<LINK_GROUP:RESCAN,${game_members}>")

# The libraries themselves, once every folder and main file is known.
get_property(libraries GLOBAL PROPERTY VELMORA_LIBRARIES)
get_property(main_files GLOBAL PROPERTY VELMORA_MAIN_FILES)
set(library_folders)
foreach(name ${libraries})
  get_property(folder GLOBAL PROPERTY VELMORA_${name}_FOLDER)
  list(APPEND library_folders ${folder})
endforeach()
foreach(name ${libraries})
  get_property(folder GLOBAL PROPERTY VELMORA_${name}_FOLDER)
  get_property(links GLOBAL PROPERTY VELMORA_${name}_LINKS)
  get_property(built GLOBAL PROPERTY VELMORA_${name}_BUILT)
  if(NOT built STREQUAL "BOTH" AND NOT built STREQUAL VELMORA_BUILD)
    continue()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(other ${library_folders})
    string(FIND "${other}" "${folder}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  if(main_files)
    list(REMOVE_ITEM sources ${main_files})
  endif()
  add_library(velmora_${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(velmora_${name} ${links})
endforeach()
