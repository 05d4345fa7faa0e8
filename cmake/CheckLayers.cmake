# Fails when a source includes a layer above its own: the engine knows no game
# code, the game knows no backend, content or program, and no game folder but
# the flow itself includes the flow.
# Run as: cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
set(game_folders core profile spells enemies loot menus presentation ads scenery)
set(all_game_folders ${game_folders} flow)
function(check_folders folders forbidden)
  foreach(folder ${folders})
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} lines REGEX "^#include \"${forbidden}")
      foreach(line ${lines})
        file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
        message(SEND_ERROR "${relative} reaches up a layer: ${line}")
      endforeach()
    endforeach()
  endforeach()
endfunction()

check_folders("engine" "(core|profile|flow|spells|enemies|loot|menus|presentation|ads|scenery|content|app)/")
check_folders("${all_game_folders}" "(engine/backends|content|app)/")
check_folders("${game_folders}" "flow/")
