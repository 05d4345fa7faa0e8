/*
 * Runs the tour inside the page and puts the finished contact sheet where the game's canvas was.
 * StartPageTour leaves its arguments in file-level variables and returns; the browser later calls
 * RunPageTour, which walks the tour, logs its output and builds the HTML. DataAddress and Base64
 * put each picture into that text, and OfferSheet hands it to the browser as a Blob for both the
 * frame and the download link.
 */
#include "app/web/emscripten/WebTour.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/Tour.h"
#include "engine/util/Log.h"

namespace velmora {

namespace {

// Where the pictures are written: the page's memory file system.
constexpr const char* DIRECTORY = "/tour";
// Long enough for the page to draw the loading screen's line before the walk holds it.
constexpr int START_DELAY_MS = 100;

// These carry the arguments of StartPageTour to the delayed callback, so they must be set before
// it is scheduled.
uint64_t tourSeed = 1;
std::string tourLastMoment;

// The blocks are JavaScript: clang-format would take them apart.
// clang-format off
EM_JS(void, SayOnLoadingScreen, (const char* text), {
    var line = document.getElementById('loading-text');
    if (line) line.textContent = UTF8ToString(text);
});

// The sheet in place of the game: a bar with the download and the sheet below it.
EM_JS(void, OfferSheet, (const char* html, int size, const char* name, const char* caption, int ok), {
    var url = URL.createObjectURL(new Blob([HEAPU8.slice(html, html + size)], {type : 'text/html'}));
    var loading = document.getElementById('loading');
    if (loading) loading.classList.add('done');
    Module['canvas'].style.display = 'none';
    var bar = document.createElement('div');
    bar.id = 'tour';
    bar.style.cssText = 'position:fixed;left:0;right:0;top:0;height:40px;display:flex;gap:16px;' +
                        'align-items:center;padding:0 12px;background:#1d1f24;font-size:15px';
    var link = document.createElement('a');
    link.id = 'tour-download';
    link.href = url;
    link.download = UTF8ToString(name);
    link.textContent = 'Download the sheet';
    link.style.color = '#9cf';
    var note = document.createElement('span');
    note.textContent = UTF8ToString(caption);
    bar.appendChild(link);
    bar.appendChild(note);
    var sheet = document.createElement('iframe');
    sheet.id = 'tour-sheet';
    sheet.src = url;
    sheet.style.cssText = 'position:fixed;left:0;top:40px;width:100%;height:calc(100% - 40px);border:0';
    document.body.appendChild(bar);
    document.body.appendChild(sheet);
    if (Module['onGameEvent']) Module['onGameEvent'](ok ? 'toured' : 'tour-failed');
});
// clang-format on

std::string Base64(const std::string& bytes) {
    static const char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte such as 0xFF would otherwise widen to a
        // negative number and spoil the higher bits, and with them the table index.
        unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        // The 24 bits are cut into four groups of six: "Man" becomes "TWFu". The first shift needs
        // no mask because nothing lies above bit 23.
        out += {DIGITS[n >> 18], DIGITS[(n >> 12) & 63], DIGITS[(n >> 6) & 63], DIGITS[n & 63]};
    }
    // One or two bytes are left over; the missing ones count as zero bits and "=" fills the group
    // to four: "M" gives "TQ==", "Ma" gives "TWE=".
    if (i < bytes.size()) {
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {DIGITS[n >> 18], DIGITS[(n >> 12) & 63], i + 1 < bytes.size() ? DIGITS[(n >> 6) & 63] : '=',
                '='};
    }
    return out;
}

// A picture of the tour as a data address, so that the sheet travels as one file.
std::string DataAddress(const std::string& file) {
    // Binary mode keeps the PNG's bytes as they are. A file that cannot be opened yields no bytes,
    // so the address ends right after the comma.
    std::ifstream in(std::string(DIRECTORY) + "/" + file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return "data:image/png;base64," + Base64(bytes);
}

// The tour's output arrives as one block of text; it is split so that each non-empty line becomes
// its own log entry.
void LogLines(const std::string& text, bool errors) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) errors ? engine::Log::Error(line) : engine::Log::Info(line);
}

void RunPageTour(void*) {
    TourSettings settings;
    // DataAddress reads from the same directory, so the two must stay in step.
    settings.Directory = DIRECTORY;
    settings.Seed = tourSeed;
    settings.LastMoment = tourLastMoment;
    settings.Shapes = {TourShape{0, 0}};  // the page's own
    settings.FontPath = "/fonts/DejaVuSans.ttf";
    settings.BoldFontPath = "/fonts/DejaVuSans-Bold.ttf";
    Tour tour(settings);
    std::ostringstream out, err;
    // The tour reports success with zero. A failed run still goes on to offer the sheet; only the
    // caption and the final event differ.
    const bool ok = tour.Run(out, err) == 0;
    LogLines(out.str(), false);
    LogLines(err.str(), true);
    // Stays "page" when no shape was taken. Otherwise seed 4 at 1280x720 gives the name
    // velmora-tour-seed4-1280x720.html.
    std::string size = "page";
    if (!tour.ShapesTaken().empty())
        size = std::to_string(tour.ShapesTaken().front().Width) + "x" +
               std::to_string(tour.ShapesTaken().front().Height);
    const std::string html =
        TourSheetHtml(tour.Pictures(), tour.ShapesTaken(), settings.Seed, settings.LastMoment, DataAddress);
    const std::string name = "velmora-tour-seed" + std::to_string(settings.Seed) + "-" + size + ".html";
    const std::string caption = std::to_string(tour.Pictures().size()) + " pictures at " + size +
                                (ok ? "" : ", some moments missed (see the console)");
    // The script copies the bytes and strings during the call, so these locals may go away
    // afterwards. The size is passed because the HTML is cut out of memory by byte count.
    OfferSheet(html.data(), static_cast<int>(html.size()), name.c_str(), caption.c_str(), ok ? 1 : 0);
}

}  // namespace

void StartPageTour(uint64_t seed, const std::string& lastMoment) {
    tourSeed = seed;
    tourLastMoment = lastMoment;
    SayOnLoadingScreen("Taking the tour of every screen (the page will not answer until it is done)…");
    // The browser paints the new text only after control returns to it, so calling RunPageTour
    // directly here would block the page before the message shows.
    emscripten_async_call(RunPageTour, nullptr, START_DELAY_MS);
}

}  // namespace velmora
