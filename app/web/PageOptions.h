#pragma once
// The page's counterpart of the command line: its address.
//   index.html                 the game
//   index.html?seed=S          the same with another seed of the game's random numbers
//   index.html?bench           the busy-moment benchmark (seed 3, fixed frames, a store of its own):
//                              the median frame time and the GL calls a frame makes go to the console
//   index.html?max-frame=S     a frame counts at most S seconds (default the window's 0.25)
//   index.html?frames=N        N frames at the window's fixed step, then the game stops with its
//                              last picture shown, as `velmora --screenshot FILE --frames N` takes it
//   index.html?tour            the tour of every screen at the page's shape, its sheet offered for
//                              download; ?tour=MOMENT up to that moment (app/web/emscripten/WebTour.h)
// Values that do not read as numbers are ignored, as a mistyped address should not stop the game.
#include <string>

#include "app/GameStart.h"

namespace engine {
class Page;
}

namespace velmora {

struct PageOptions {
    StartOptions Start;
    bool Bench = false;
    // ?tour: the tour instead of the game, up to TourUpTo (empty: every moment).
    bool Tour = false;
    std::string TourUpTo;
};

PageOptions ReadPageOptions(engine::Page& page);

}  // namespace velmora
