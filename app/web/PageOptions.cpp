#include "app/web/PageOptions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backends/web/Page.h"

namespace velmora {

PageOptions ReadPageOptions(engine::Page& page) {
    PageOptions options;
    options.Bench = page.Query("bench").has_value();
    if (std::optional<std::string> s = page.Query("seed"))
        options.Start.Seed = std::strtoull(s->c_str(), nullptr, 10);
    // The benchmark plays its busy moment on the seed it was measured with.
    if (options.Bench) options.Start.Seed = 3;
    if (std::optional<std::string> frames = page.Query("frames"))
        options.Start.Frames = std::max(1L, std::strtol(frames->c_str(), nullptr, 10));
    if (std::optional<std::string> tour = page.Query("tour")) {
        options.Tour = true;
        options.TourUpTo = *tour;
    }
    options.Start.FixedFrames = options.Bench || options.Start.Frames > 0;
    // A lower cap only (GameStart keeps the window's when this is not below it):
    // on a machine too slow for the page, the game slows down instead of jumping
    // ahead between two touches (the browser test uses it).
    if (std::optional<std::string> cap = page.Query("max-frame")) {
        float seconds = std::strtof(cap->c_str(), nullptr);
        if (seconds > 0.f) options.Start.MaxFrameTime = seconds;
    }
    return options;
}

}  // namespace velmora
