# The game's folders, bottom first: each includes only itself and those before
# it (the layering check holds them to this order; the builds make a library of
# each). A new game folder is one more name here.
set(VELMORA_GAME_FOLDERS core profile ads scenery crystal enemies spells loot menus presentation flow)
