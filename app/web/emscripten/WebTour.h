#pragma once
// index.html?tour: the tour of every screen (app/Tour.h) in the browser, at
// the page's own shape (the canvas's size at its pixel ratio). The pictures
// are taken in the page's memory; at the end the page shows the contact sheet,
// with the pictures inside it, and offers it for download as one file.
//
//   index.html?tour            the tour, seed 1
//   index.html?tour&seed=4     another seed
//   index.html?tour=hud        up to that moment (app/Tour.cpp names them), a quicker look
//
// The tour runs at the fixed step without yielding to the browser: the page
// does not answer while it walks (minutes on a slow machine), and then tells
// the page "toured" (or "tour-failed") through Module.onGameEvent.
#include <cstdint>
#include <string>

namespace velmora {

// Says on the loading screen that the tour is coming, and starts it once the
// page has drawn that; returns at once.
// `lastMoment`: empty for every moment.
void StartPageTour(uint64_t seed, const std::string& lastMoment);

}  // namespace velmora
