#pragma once
// What the page can ask the running game, as one line of JSON: where its
// controls are, what the player holds and whether a stage runs or is paused.
// The browser test finds the buttons and the enemies it touches through it,
// as the window tests find them through the scene; a developer can call
// `Module.probe()` in the browser's console.
//
//   {"screen":[w,h],"menu":true,"stage":false,"paused":false,"gold":120,
//    "level":3,"gameTime":12.5,"timeScale":1,
//    "begin":{"rect":[x,y,w,h],"color":[r,g,b],"pressable":true},"ready":{...},
//    "look":{"rect":[x,y,w,h],"dragging":false},"view":[pitch,yaw],"sights":{...},"target":[x,y],
//    "crystal":[x,y,height],"loading":0.4,"summaryGold":"140","video":false,"chests":[[x,y],...],
//    "buttons":[{"name":"StartButton","rect":[x,y,w,h],"color":[r,g,b],"pressable":true},...]}
// Rects and points are in drawable pixels with the origin at the bottom left;
// "target" is where the player's next missile tap should go (app/MissileAim.h):
// a held tower, a shooter standing back, else the enemy nearest the crystal;
// "crystal" is where the crystal's centre is on the screen and how tall it
// stands there (its size tells the field of view), "loading" the game's loading bar while its loading screen
// shows, "chests" where the summary's chests are once they can be chosen, "buttons" every button shown, by
// its object's name; "sights" where a pine and the tower's roof show (app/web/PageSights.h).
#include <string>

namespace engine {
class World;
}

namespace velmora {

std::string ProbeGame(engine::World& world);

}  // namespace velmora
