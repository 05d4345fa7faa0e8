# Fails when a source includes a folder that does not sit below its own. The
# folders stand in one order, bottom first: the engine, the game's folders, the
# scenes and the program; each includes only itself and what stands below it,
# so no two folders can include each other. The game never includes the window
# backends either, which live inside the engine.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
set(layers
  engine
  core profile ads scenery crystal enemies spells loot menus presentation flow
  content
  app)
set(game_folders core profile ads scenery crystal enemies spells loot menus presentation flow)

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

set(above ${layers})
foreach(folder ${layers})
  list(REMOVE_ITEM above ${folder})
  check_includes(${folder} "${above}")
endforeach()

foreach(folder ${game_folders})
  check_includes(${folder} "engine/backends")
endforeach()
