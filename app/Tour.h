#pragma once
// A tour of every screen a player meets, for reviewing the look: the real game
// in the window, driven through its screens by injected taps on a profile of its
// own (a memory store, never the player's save), one PNG per moment at each
// window shape, and a contact sheet (index.html) beside them.
//
//   velmora::Tour tour({.Directory = "/tmp/tour", .Seed = 1});
//   int result = tour.Run(std::cout, std::cerr);   // 0 when every moment was taken
//
// Frames between the moments run without drawing (fixed 1/60 s, as headless),
// except the title cards and the summaries' count, drawn as a player's window
// draws them (their growing texts are what fill the font atlas in a session).
// The same seed gives the same pictures. Where play would take too long, the
// tour takes a short way (TourSession.cpp says so at each place): later stages
// are set in its profile, enemies are struck down by damage, the spawner sends a
// conqueror when the stage draws none, the crystal panel's reveal (a scene
// binding no control calls) is played directly, and each chest is opened as
// the kind its picture shows (a chest draws gold or a skin card by chance,
// never mana or a spell card; the mana chest after the profile's mana is
// spent, since a full one turns it to gold).
//
// Pictures are named `<moment>-<width>x<height>.png`. Some moments also keep
// the same frame drawn without their subject (`<moment>-<width>x<height>-without.png`)
// and boxes on the screen where the subject or a text stands, so that a test
// can tell what the subject puts on the screen.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace velmora {

struct TourShape {
    int Width = 1280;
    int Height = 720;
    // {0, 0}: whatever size the window opens at (a browser page's canvas).
    bool OfTheWindow() const { return Width <= 0 || Height <= 0; }
};

// The three shapes a change to the look is reviewed at: a monitor's 16:9, a
// phone's 19.5:9 and a tablet's 4:3.
std::vector<TourShape> DefaultTourShapes();

struct TourSettings {
    std::filesystem::path Directory;
    uint64_t Seed = 1;
    std::vector<TourShape> Shapes = DefaultTourShapes();
    // SDL's video driver ("offscreen" renders without a display); empty: SDL's choice.
    std::string VideoDriver;
    int Multisample = 4;  // as the game's window
    // Empty: every moment. Else the walk ends once it has taken this moment and
    // every one before it on the sheet (a quicker look at the early screens).
    std::string LastMoment;
    // The fonts; empty: the window's own (a browser page has them elsewhere).
    std::string FontPath, BoldFontPath;
};

// A box on the screen in pixels, origin bottom left, [X0, X1) x [Y0, Y1).
struct TourBox {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
};

struct TourPicture {
    std::string Moment;  // one of TourMoments()' names
    int Width = 0, Height = 0;
    std::string File;         // relative to the tour's directory
    std::string WithoutFile;  // the same frame without the moment's subject; may be empty
    std::map<std::string, TourBox> Boxes;
};

struct TourMoment {
    const char* Name;
    const char* Caption;
};

// Every moment the tour takes, in the order of the sheet.
const std::vector<TourMoment>& TourMoments();
// The moments from the first up to `lastMoment` (all of them when it is empty or unknown).
std::vector<TourMoment> TourMoments(const std::string& lastMoment);

class Tour {
public:
    explicit Tour(TourSettings settings);

    // Takes every moment at every shape and writes the sheet. 0 when all were
    // taken; 1, with what is missing or failed on `err`.
    int Run(std::ostream& out, std::ostream& err);

    const std::vector<TourPicture>& Pictures() const { return pictures; }
    // The shapes the pictures were taken at (a window's own size as it opened).
    const std::vector<TourShape>& ShapesTaken() const { return shapesTaken; }
    // The picture of `moment` at `shape`, or nullptr.
    const TourPicture* Find(const std::string& moment, TourShape shape) const;

private:
    bool RunShape(TourShape shape, std::ostream& out, std::ostream& err);

    TourSettings settings;
    std::vector<TourPicture> pictures;
    std::vector<TourShape> shapesTaken;
};

// The contact sheet: one self-contained page with a row per moment (up to
// `lastMoment`, when given), a picture per shape with its caption, linking the
// PNGs beside it by relative paths, or by what `source` gives for a picture's
// file (a data address, for a sheet that travels alone).
std::string TourSheetHtml(const std::vector<TourPicture>& pictures, const std::vector<TourShape>& shapes,
                          uint64_t seed, const std::string& lastMoment = "",
                          const std::function<std::string(const std::string& file)>& source = {});

}  // namespace velmora
