// The tour: every shape in turn, each a session of its own (TourSession.cpp),
// then the contact sheet.
#include "app/Tour.h"

#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>

#include "app/HtmlText.h"
#include "app/TourSession.h"

namespace velmora {

// Three proportions: 16:9, a wider one of about 2.16:1, and 4:3.
std::vector<TourShape> DefaultTourShapes() {
    return {{1280, 720}, {1688, 780}, {1024, 768}};
}

// The table sets the order of the sheet's rows and which pictures Run demands. Names are matched
// exactly against each picture's Moment, so a name changed here alone leaves that moment reported
// as having no picture.
const std::vector<TourMoment>& TourMoments() {
    static const std::vector<TourMoment> MOMENTS = {
        {"loading", "Loading: the bar part way"},
        {"menu-day", "Main menu, day valley"},
        {"options", "Options panel"},
        {"consent", "Ad-targeting consent prompt (from the options' switch)"},
        {"crystal-reveal", "Upgrades opening: the crystal's card dissolving in"},
        {"combine-crystal", "The crystal's 100 fragments combining into its bonus"},
        {"level-up", "A max-health level bought: the crystal's level-up effect"},
        {"upgrades-page-1", "Upgrades, page 1"},
        {"upgrades-page-2", "Upgrades, page 2"},
        {"combine-spell", "The fireball's 100 fragments combining into its bonus"},
        {"level-up-spell", "A fireball level bought: the card's level-up"},
        {"skins", "Skin menu"},
        {"share-popup", "Share popup (the environment button, one share short of the night)"},
        {"title-stage-1", "Title card, stage 1"},
        {"hud", "HUD at the start of stage 1"},
        {"tower-neutral", "The enemy tower, neutral"},
        {"spawn-first-frame", "The first frame of the first enemy (none may stand at the crystal)"},
        {"spell-missile-selected", "Magic missile selected"},
        {"spell-missile-aimed", "Magic missiles tapped at the nearest walker"},
        {"hit-flash", "A hit's flash on an enemy"},
        {"spell-fireball-selected", "Fireball selected"},
        {"spell-fireball-aimed", "Fireball held: slow motion and its landing marker"},
        {"spell-spear-selected", "Ice spear selected"},
        {"spell-spear-aimed", "Ice spear held: slow motion and its trail"},
        {"spell-bolt-fall-selected", "Bolt fall pressed"},
        {"spell-bolt-fall-cast", "Bolt fall raining in front of the crystal"},
        {"tower-being-captured", "The tower being captured"},
        {"tower-captured", "The tower captured (the captured tower must stand whole)"},
        {"tower-destroying", "The captured tower falling to missiles"},
        {"tower-destroyed", "The tower destroyed"},
        {"tower-restored", "The tower restored at the next wave"},
        {"boss", "The boss with its health bar"},
        {"pause", "Pause menu"},
        {"victory", "Victory animation"},
        {"summary", "Victory summary"},
        {"summary-doubled", "Summary after the video doubled the gold"},
        {"chest-skin-card", "A chest opened: a skin card (stage 1)"},
        {"title-stage-7", "Title card, stage 7"},
        {"chest-gold", "A chest opened: gold"},
        {"title-stage-10", "Title card, stage 10"},
        {"chest-mana", "A chest opened: mana"},
        {"title-stage-16", "Title card, stage 16"},
        {"chest-spell-card", "A chest opened: a spell card"},
        {"title-stage-128", "Title card, stage 128"},
        {"defeat", "Defeat animation"},
        {"defeat-summary", "Defeat summary"},
        {"menu-end", "Main menu at the end of the tour (its text must look as at the start)"},
        {"menu-night", "Main menu, night valley (after the fifth share)"},
    };
    return MOMENTS;
}

std::vector<TourMoment> TourMoments(const std::string& lastMoment) {
    std::vector<TourMoment> moments;
    for (const TourMoment& moment : TourMoments()) {
        moments.push_back(moment);
        // Checked after the push, so the named moment is included: "options" gives loading,
        // menu-day and options. A name that matches nothing gives the whole list.
        if (lastMoment == moment.Name) break;
    }
    return moments;
}

Tour::Tour(TourSettings settings) : settings(std::move(settings)) {}

// Returns the first picture that matches in name and exact size, or null. The pointer reaches into
// pictures, so it holds only until that vector grows or is cleared.
const TourPicture* Tour::Find(const std::string& moment, TourShape shape) const {
    for (const TourPicture& picture : pictures)
        if (picture.Moment == moment && picture.Width == shape.Width && picture.Height == shape.Height)
            return &picture;
    return nullptr;
}

// Returns 0 only if the directory and sheet could be written, each shape's session opened and
// ended without failure, and each expected picture exists. A failed shape doesn't stop the rest,
// so the sheet still shows what was taken.
int Tour::Run(std::ostream& out, std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(settings.Directory, error);
    if (error) {
        err << "tour: cannot make the directory '" << settings.Directory.string() << "': " << error.message()
            << "\n";
        return 1;
    }
    // Both lists are cleared so that a second Run on the same object doesn't count or show the
    // pictures of the first.
    pictures.clear();
    shapesTaken.clear();
    bool ok = true;
    // RunShape stands before the && so that it is called even when ok is already false; the other
    // way round, one failed shape would skip those after it.
    for (TourShape shape : settings.Shapes)
        ok = RunShape(shape, out, err) && ok;

    // Every moment at every shape (up to the last one asked for).
    for (TourShape shape : shapesTaken)
        for (const TourMoment& moment : TourMoments(settings.LastMoment))
            if (!Find(moment.Name, shape)) {
                err << "tour " << shape.Width << "x" << shape.Height << ": no picture of " << moment.Name
                    << "\n";
                ok = false;
            }

    std::ofstream sheet(settings.Directory / "index.html");
    sheet << TourSheetHtml(pictures, shapesTaken, settings.Seed, settings.LastMoment);
    // A file that couldn't be opened leaves the stream failed as well, so this one check covers
    // opening, writing and flushing.
    if (!sheet.flush()) {
        err << "tour: cannot write the sheet to '" << (settings.Directory / "index.html").string() << "'\n";
        return 1;
    }
    out << "tour: " << pictures.size() << " pictures and the sheet in " << settings.Directory.string()
        << "/index.html\n";
    return ok ? 0 : 1;
}

// Plays one session and appends its pictures to the shared list. A session that doesn't open
// returns before its shape is recorded, so it fails the run without a "no picture" line for each
// moment.
bool Tour::RunShape(TourShape shape, std::ostream& out, std::ostream& err) {
    TourSession session(settings, shape, pictures, err);
    if (!session.Open()) return false;
    // From here on the session's own shape replaces the one asked for. Find and the sheet compare
    // exact sizes, so shapesTaken has to hold the size the session reports, which may differ from
    // the request.
    shape = session.Shape();
    shapesTaken.push_back(shape);
    // The list already holds earlier shapes' pictures, so this shape's count is the growth: 48
    // before and 96 after gives 48.
    size_t before = pictures.size();
    session.Walk();
    out << "tour " << shape.Width << "x" << shape.Height << ": " << (pictures.size() - before)
        << " pictures, " << session.FramesRun() << " frames, " << session.FramesDrawn() << " of them drawn\n";
    return !session.Failed();
}

// Builds the page as a string from its arguments alone, apart from the moment table, so it can be
// called without a Tour. Rows follow the table's order and columns the order of shapes; pictures
// may come in any order.
std::string TourSheetHtml(const std::vector<TourPicture>& pictures, const std::vector<TourShape>& shapes,
                          uint64_t seed, const std::string& lastMoment,
                          const std::function<std::string(const std::string& file)>& source) {
    // When source is set it maps a file name to the address to use; when it is empty the name
    // itself serves. Escaping comes last, so whatever source returns can stand inside a quoted
    // attribute.
    auto address = [&source](const std::string& file) { return EscapeHtml(source ? source(file) : file); };
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         << "<title>Velmora: a tour of every screen</title>\n"
         << "<style>body{font-family:sans-serif;background:#1d1f24;color:#e6e6e6;margin:16px}"
         << "h1{font-size:20px}h2{font-size:16px;margin:24px 0 6px}"
         << ".row{display:flex;gap:12px;align-items:flex-start;flex-wrap:wrap}"
         << "figure{margin:0}figure img{height:220px;border:1px solid #555;display:block}"
         << "figcaption{font-size:12px;color:#aaa;margin-top:4px}a{color:#9cf}"
         << ".missing{height:220px;width:300px;border:1px dashed #a55;color:#f88;display:flex;"
         << "align-items:center;justify-content:center}</style></head><body>\n"
         << "<h1>Velmora: a tour of every screen (seed " << seed << ")</h1>\n"
         << "<p>One row per moment, one picture per window shape; click a picture for its full size.</p>\n";
    for (const TourMoment& moment : TourMoments(lastMoment)) {
        // The name goes into the id unescaped, which works because the table's names use only
        // lowercase letters, digits and hyphens. A new name should keep to these.
        page << "<h2 id=\"" << moment.Name << "\">" << EscapeHtml(moment.Caption)
             << "</h2>\n<div class=\"row\">\n";
        for (TourShape shape : shapes) {
            const TourPicture* found = nullptr;
            // The search runs on after a match, so the last picture of a moment and size is shown,
            // whereas Find returns the first.
            for (const TourPicture& picture : pictures)
                if (picture.Moment == moment.Name && picture.Width == shape.Width &&
                    picture.Height == shape.Height)
                    found = &picture;
            std::string size = std::to_string(shape.Width) + "x" + std::to_string(shape.Height);
            // A box takes the missing picture's place, so the later shapes in the row keep their
            // positions.
            if (!found) {
                page << "<figure><div class=\"missing\">not reached</div><figcaption>"
                     << EscapeHtml(moment.Caption) << ", " << size << "</figcaption></figure>\n";
                continue;
            }
            // Worked out once and used for both the link and the image, so source is called once
            // per picture here.
            const std::string picture = address(found->File);
            page << "<figure><a href=\"" << picture << "\"><img src=\"" << picture << "\" alt=\""
                 << EscapeHtml(moment.Caption) << ", " << size << "\"></a><figcaption>"
                 << EscapeHtml(moment.Caption) << ", " << size;
            // The second link appears only for pictures that also have a file without their
            // subject.
            if (!found->WithoutFile.empty())
                page << " (<a href=\"" << address(found->WithoutFile) << "\">without its subject</a>)";
            page << "</figcaption></figure>\n";
        }
        page << "</div>\n";
    }
    page << "</body></html>\n";
    return page.str();
}

}  // namespace velmora
