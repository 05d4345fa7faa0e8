# Fails when a source includes a folder that does not sit below its own. The
# folders stand in one order, bottom first: the engine, the game's folders, the
# scenes and the program; each includes only itself and what stands below it,
# so no two folders can include each other. The game never includes the window
# backends either, which live inside the engine.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/GameFolders.cmake)
set(game_folders ${VELMORA_GAME_FOLDERS})
set(layers engine ${game_folders} content app)

# Every include in `folder` of a path that starts with one of `forbidden`.
function(check_includes folder forbidden)
  if(NOT forbidden)
    return()
  endif()
  list(JOIN forbidden "|" alternatives)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"(${alternatives})/")
    foreach(line ${lines})
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      message(SEND_ERROR "${relative} reaches up a layer: ${line}")
    endforeach()
  endforeach()
endfunction()

# Every folder of the order is there, and every folder of sources has its place
# in it (tests, benchmarks and build trees aside), so a new one is not left out.
set(outside tests bench cmake tools web out)
foreach(folder ${layers})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    message(SEND_ERROR "${folder}/ is in the layer order but not in the tree")
  endif()
endforeach()
file(GLOB children RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(child ${children})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${child} OR child MATCHES "^\\." OR EXISTS ${SOURCE_DIR}/${child}/CMakeCache.txt)
    continue()
  endif()
  list(FIND layers ${child} placed)
  list(FIND outside ${child} aside)
  if(placed EQUAL -1 AND aside EQUAL -1)
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${child}/*.h ${SOURCE_DIR}/${child}/*.cpp)
    if(sources)
      message(SEND_ERROR "${child}/ holds sources but has no place in the layer order")
    endif()
  endif()
endforeach()

set(above ${layers})
foreach(folder ${layers})
  list(REMOVE_ITEM above ${folder})
  check_includes(${folder} "${above}")
endforeach()

foreach(folder ${game_folders})
  check_includes(${folder} "engine/backends")
endforeach()

# Inside content/ the subfolders stand in an order of their own, bottom first,
# held to it the same way; of the files at its top, the registration of the
# scenes (GameContent) stands above them all.
set(content_folders audio meshes widgets templates ui scenes)
file(GLOB content_children RELATIVE ${SOURCE_DIR}/content ${SOURCE_DIR}/content/*)
foreach(child ${content_children})
  list(FIND content_folders ${child} placed)
  if(IS_DIRECTORY ${SOURCE_DIR}/content/${child} AND placed EQUAL -1)
    message(SEND_ERROR "content/${child}/ has no place in content's order")
  endif()
endforeach()
list(TRANSFORM content_folders PREPEND content/)
set(above ${content_folders})
foreach(folder ${content_folders})
  list(REMOVE_ITEM above ${folder})
  check_includes(${folder} "${above}")
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^#include \"content/GameContent\\.h\"")
    if(lines)
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      message(SEND_ERROR "${relative} reaches up to the registration of the scenes: ${lines}")
    endif()
  endforeach()
endforeach()
