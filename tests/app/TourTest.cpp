// The tour of every screen, run in the window (SDL's offscreen driver: a real
// GL context, no display needed) at one shape, and the pictures it writes read
// back: every moment and the sheet are there, a seed gives the same pictures,
// and the faults that show only on screen are not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <glm/common.hpp>

#include "app/Tour.h"
#include "engine/backends/sdl/WindowTestSupport.h"
#include "tests/support/UniqueTempDirectory.h"

namespace velmora {
namespace {

using windowtest::Picture;

constexpr TourShape SHAPE{1280, 720};

// The second tour, for the same pictures again, walks up to this moment only:
// the menus, the first stage's spawns, every spell and the tower's capture,
// where the seed decides the most (spawns, a conqueror's road, missiles'
// flight), at a twentieth of a whole tour's cost.
constexpr const char* AGAIN_UP_TO = "tower-captured";

// One tour at SHAPE into `directory`, up to `lastMoment` (empty: all of it);
// the run's own report when it fails.
Tour RunTour(const std::filesystem::path& directory, const std::string& lastMoment = "", uint64_t seed = 5) {
    TourSettings settings;
    settings.Directory = directory;
    settings.Seed = seed;
    settings.Shapes = {SHAPE};
    settings.VideoDriver = "offscreen";
    settings.LastMoment = lastMoment;
    Tour tour(settings);
    std::ostringstream out, err;
    EXPECT_EQ(tour.Run(out, err), 0) << err.str();
    std::cout << out.str();  // the pictures and frames it took: what a tour costs
    return tour;
}

Picture Load(const std::filesystem::path& directory, const std::string& file) {
    EXPECT_FALSE(file.empty());
    Picture picture = Picture::Load((directory / file).string());
    EXPECT_FALSE(picture.Empty()) << file;
    return picture;
}

// Pixels of `box` that differ by more than `tolerance` in some channel.
int Changed(const Picture& a, const Picture& b, TourBox box, float tolerance = 0.1f) {
    int n = 0;
    for (int y = std::max(0, box.Y0); y < std::min({a.Height, b.Height, box.Y1}); ++y)
        for (int x = std::max(0, box.X0); x < std::min({a.Width, b.Width, box.X1}); ++x) {
            glm::vec3 d = glm::abs(a.At(x, y) - b.At(x, y));
            if (d.x > tolerance || d.y > tolerance || d.z > tolerance) ++n;
        }
    return n;
}

int Area(TourBox box) {
    return (box.X1 - box.X0) * (box.Y1 - box.Y0);
}

// Whether the captured tower is drawn: the same frame with and without the
// tower's objects differs where the tower stands.
void ExpectTheTowerStandsWhole(const Tour& tour, const std::filesystem::path& directory) {
    for (const char* moment : {"tower-neutral", "tower-captured"}) {
        SCOPED_TRACE(moment);
        const TourPicture* picture = tour.Find(moment, SHAPE);
        ASSERT_NE(picture, nullptr);
        TourBox box = picture->Boxes.at("tower");
        ASSERT_FALSE(box.Empty()) << "the tower is in view";
        int changed = Changed(Load(directory, picture->File), Load(directory, picture->WithoutFile), box);
        EXPECT_GT(changed, Area(box) / 20) << "the tower's pixels, of " << Area(box) << " in its box";
    }
}

// An enemy is never drawn anywhere but on its path: on the first frame of the
// first spawn, hiding the enemies changes nothing around the crystal.
void ExpectNoEnemyAtTheCrystalOnASpawnsFirstFrame(const Tour& tour, const std::filesystem::path& directory) {
    const TourPicture* picture = tour.Find("spawn-first-frame", SHAPE);
    ASSERT_NE(picture, nullptr);
    TourBox crystal = picture->Boxes.at("crystal");
    ASSERT_FALSE(crystal.Empty());
    EXPECT_LE(Changed(Load(directory, picture->File), Load(directory, picture->WithoutFile), crystal), 4)
        << "enemy pixels within the crystal's reach";
}

// Letters keep clean edges through a whole session: the main menu's label at
// the end of the tour looks exactly as it did at the start.
void ExpectCleanGlyphsAfterTheWholeTour(const Tour& tour, const std::filesystem::path& directory) {
    const TourPicture* start = tour.Find("menu-day", SHAPE);
    const TourPicture* end = tour.Find("menu-end", SHAPE);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    TourBox text = start->Boxes.at("text");
    ASSERT_FALSE(text.Empty());
    EXPECT_EQ(Changed(Load(directory, start->File), Load(directory, end->File), text, 0.02f), 0)
        << "pixels of the label that changed in " << Area(text);
}

// A tour draws some 4,000 frames in a software-rendered window, so the test
// takes one whole tour, read for the faults that show only on screen, and a
// second with the same seed up to AGAIN_UP_TO, whose pictures must be the same.
TEST(TourTest, WritesEveryMomentTheSameForASeedAndShowsNoFaultOfTheLook) {
    testing::UniqueTempDirectory first("velmora-tour"), second("velmora-tour");
    Tour a = RunTour(first.Path());
    {
        SCOPED_TRACE("the captured tower");
        ExpectTheTowerStandsWhole(a, first.Path());
    }
    {
        SCOPED_TRACE("a spawn's first frame");
        ExpectNoEnemyAtTheCrystalOnASpawnsFirstFrame(a, first.Path());
    }
    {
        SCOPED_TRACE("glyphs after the tour");
        ExpectCleanGlyphsAfterTheWholeTour(a, first.Path());
    }
    Tour b = RunTour(second.Path(), AGAIN_UP_TO);
    ASSERT_LT(TourMoments(AGAIN_UP_TO).size(), TourMoments().size());
    EXPECT_EQ(b.Find(TourMoments()[TourMoments(AGAIN_UP_TO).size()].Name, SHAPE), nullptr)
        << "the second tour ends with " << AGAIN_UP_TO;

    std::ifstream sheetFile(first.Path() / "index.html");
    ASSERT_TRUE(sheetFile) << "the sheet";
    std::string sheet((std::istreambuf_iterator<char>(sheetFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sheet.find("not reached"), std::string::npos);
    EXPECT_EQ(sheet.find("src=\"/"), std::string::npos) << "the sheet links its pictures by relative paths";

    for (const TourMoment& moment : TourMoments()) {
        SCOPED_TRACE(moment.Name);
        const TourPicture* mine = a.Find(moment.Name, SHAPE);
        ASSERT_NE(mine, nullptr);
        EXPECT_NE(sheet.find("src=\"" + mine->File + "\""), std::string::npos) << "shown on the sheet";
        EXPECT_NE(sheet.find(moment.Caption), std::string::npos) << "captioned on the sheet";
        Picture one = Load(first.Path(), mine->File);
        ASSERT_EQ(one.Width, SHAPE.Width);
        ASSERT_EQ(one.Height, SHAPE.Height);
        EXPECT_GT(one.DistinctColors(), 20) << "a drawn screen, not a blank frame";
    }
    for (const TourMoment& moment : TourMoments(AGAIN_UP_TO)) {
        SCOPED_TRACE(std::string("again: ") + moment.Name);
        const TourPicture* mine = a.Find(moment.Name, SHAPE);
        const TourPicture* again = b.Find(moment.Name, SHAPE);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(again, nullptr);
        // Where two surfaces meet at the same depth, a pixel or two may fall to
        // either from one process to the next. Anything more is a different picture.
        EXPECT_LE(Changed(Load(first.Path(), mine->File), Load(second.Path(), again->File),
                          {0, 0, SHAPE.Width, SHAPE.Height}, 0.03f),
                  12)
            << "the same seed gives the same picture";
    }
}

}  // namespace
}  // namespace velmora
