/*
 * Turns the stage records of several simulated runs into one self-contained HTML page: a summary,
 * spell damage totals, four inline SVG charts and a table per seed. BalanceReportHtml drives it;
 * each plot function regroups the records by time or by stage, SpreadOf reduces the values of the
 * seeds to median, lowest and highest, and SvgPlot draws the result. Records are read in place and
 * must be in play order, because the first entry, the last entry and the running PlayTime all
 * carry meaning. StageReached, StageReachedAt, FindFirstDefeat and Median hold the rules that
 * summary, plots and tables share.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/HtmlText.h"

namespace velmora {

namespace {

// Indexed by spell kind, like KillsBySpell and DamageBySpell in a record, so the order here must
// match the order in which those are filled. SPELL_IDS and SPELL_COLOURS follow the same index.
constexpr const char* SPELL_HEADERS[KillTally::KINDS] = {"missile", "fireball", "spear", "bolt fall",
                                                         "other"};
// Free of spaces, unlike the headers, because they end up inside HTML id attributes such as
// "damage-share-boltfall".
constexpr const char* SPELL_IDS[KillTally::KINDS] = {"missile", "fireball", "spear", "boltfall", "other"};
// The spells' own colours (the price lines'), grey for the rest.
constexpr const char* SPELL_COLOURS[KillTally::KINDS] = {"#7b61ff", "#e8590c", "#1c7ed6", "#f08c00",
                                                         "#868e96"};
// Indexed like NextPrices in a record, which is a different order of things from the spell kinds:
// the last entry here is health, not "other".
constexpr const char* PRICE_NAMES[StageRecord::PRICES] = {"missile", "fireball", "ice spear", "bolt fall",
                                                          "max health"};
constexpr const char* PRICE_COLOURS[StageRecord::PRICES] = {"#7b61ff", "#e8590c", "#1c7ed6", "#f08c00",
                                                            "#c2255c"};
constexpr const char* MEDIAN_COLOUR = "#2b8a3e";
constexpr const char* BAND_COLOUR = "#b2f2bb";
constexpr double SECONDS_PER_HOUR = 3600.0;

// Prints with a set number of decimals: Fixed(2.345, 1) gives "2.3". A stream left at its default
// precision would write a million as 1e+06, which reads badly in a table or an axis label.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// "1 h 05 min", "12 min"
std::string Duration(double seconds) {
    // Rounded to whole minutes before the split into hours, so the minutes part can't come out as
    // 60: 3599 s becomes 60 minutes and prints as "1 h 00 min".
    long minutes = std::lround(seconds / 60.0);
    if (minutes < 60) return std::to_string(minutes) + " min";
    char text[32];
    std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
    return text;
}

// Four parallel vectors: index i in each belongs to the same point, so they must grow together.
struct Spread {
    std::vector<double> X, Median, Low, High;
};

// One line of a plot: a median with its range, or a single line.
struct Series {
    std::string Name;
    std::string Colour;
    Spread Values;
    // A series built from only name, colour and values gets a band and a solid line. With a single
    // seed lowest and highest coincide, so the band has no height and only the line shows.
    bool Band = true;
    bool Dashed = false;
};

// Reduces samples[i], the values of the seeds at xs[i], to one point: {3, 1, 2} gives median 2,
// low 1, high 3. There must be a sample vector, possibly empty, for each x.
Spread SpreadOf(const std::vector<double>& xs, const std::vector<std::vector<double>>& samples) {
    Spread spread;
    for (size_t i = 0; i < xs.size(); ++i) {
        // No seed has a value here, so the x is dropped too; min_element on an empty vector would
        // return end(), which must not be dereferenced. The drawn line then runs straight across
        // the gap.
        if (samples[i].empty()) continue;
        spread.X.push_back(xs[i]);
        spread.Median.push_back(Median(samples[i]));
        spread.Low.push_back(*std::min_element(samples[i].begin(), samples[i].end()));
        spread.High.push_back(*std::max_element(samples[i].begin(), samples[i].end()));
    }
    return spread;
}

// Round steps (1, 2 or 5 times a power of ten) from `low` to `high`, about `count` of them,
// and the decimals they need.
std::vector<double> NiceTicks(double low, double high, int count, int& decimals) {
    // Needs high above low, since the logarithm of zero has no finite value; Render widens flat
    // ranges before it calls this. For 0 to 10 and a count of 6, rough is 1.67, power is 1 and the
    // step becomes 2, giving 0, 2, 4, 6, 8, 10.
    double rough = (high - low) / std::max(count, 1);
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    // A step of 0.5 has a logarithm of about -0.3, whose floor is -1, so one decimal is needed;
    // steps of 1 and above need none. The small addend keeps a power of ten such as 0.1 from
    // falling to the next lower whole number through rounding.
    decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    std::vector<double> ticks;
    // Starts at the first multiple of the step that isn't below low. The tolerances at both ends
    // keep a tick that lies on the edge of the range but is off by a rounding error.
    for (double t = std::ceil(low / step - 1e-9) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-6 ? 0.0 : t);  // never "-0"
    return ticks;
}

// A line chart in SVG: linear x, linear or logarithmic y, bands under lines, a legend below.
class SvgPlot {
public:
    // In SVG units. The margins leave a drawing area of 670 by 250, with the x axis at y = 280;
    // the 60 below it hold the tick labels and the axis title. The legend comes on top of
    // PLOT_HEIGHT, so it doesn't squeeze the chart.
    static constexpr double WIDTH = 760, PLOT_HEIGHT = 340, LEFT = 70, RIGHT = 20, TOP = 30, BOTTOM = 60;
    static constexpr int LEGEND_COLUMNS = 3;
    static constexpr double LEGEND_ROW = 18;

    SvgPlot(std::string id, std::string title, std::string xLabel, std::string yLabel, bool logY)
        : id(std::move(id)),
          title(std::move(title)),
          xLabel(std::move(xLabel)),
          yLabel(std::move(yLabel)),
          logY(logY) {}

    // Order matters: later series are drawn over earlier ones, and the legend lists them in the
    // same order.
    void Add(Series series) { series_.push_back(std::move(series)); }

    // Works in passes: find the data range, widen it to usable axes, then write axes, bands, lines
    // and legend. SVG paints in document order, so what is written later covers what came before.
    std::string Render() const {
        // Starts inside out, so that a range no value has touched still has its low end above its
        // high end; the "no data" test below relies on that.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        for (const Series& s : series_)
            for (size_t i = 0; i < s.Values.X.size(); ++i) {
                x0 = std::min(x0, s.Values.X[i]);
                x1 = std::max(x1, s.Values.X[i]);
                for (double y : {s.Values.Low[i], s.Values.High[i], s.Values.Median[i]}) {
                    // Zero and negative values have no logarithm, so they don't shape a
                    // logarithmic axis. They are still drawn, held at the lower edge by py.
                    if (logY && y <= 0.0) continue;
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        // Grows by one legend row per three series, rounded up: seven series need (7 + 2) / 3 = 3
        // rows, so the height is 340 + 54 = 394.
        const double HEIGHT =
            PLOT_HEIGHT +
            LEGEND_ROW * static_cast<double>((series_.size() + LEGEND_COLUMNS - 1) / LEGEND_COLUMNS);
        std::ostringstream svg;
        svg << "<svg id=\"" << id << "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH
            << "\" height=\"" << HEIGHT << "\" viewBox=\"0 0 " << WIDTH << ' ' << HEIGHT
            << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
        svg << "<title>" << EscapeHtml(title) << "</title>\n";
        svg << "<rect x=\"0\" y=\"0\" width=\"" << WIDTH << "\" height=\"" << HEIGHT
            << "\" fill=\"#fff\"/>\n";
        svg << "<text x=\"" << WIDTH / 2 << "\" y=\"18\" text-anchor=\"middle\" font-size=\"14\" "
            << "font-weight=\"bold\">" << EscapeHtml(title) << "</text>\n";
        // Also true when there are points but none of them is positive on a logarithmic axis.
        // Leaving here keeps the code below from computing with the 1e300 start values.
        if (x0 > x1 || y0 > y1) {
            svg << "<text x=\"" << WIDTH / 2 << "\" y=\"" << HEIGHT / 2
                << "\" text-anchor=\"middle\">no data</text>\n</svg>\n";
            return svg.str();
        }
        // A single x value, as when only stage 1 was played, would make px divide by zero.
        if (x1 - x0 < 1e-9) x1 = x0 + 1.0;
        if (logY) {
            // Widened to whole powers of ten, so the ticks land on both ends: values from 30 to
            // 4500 get an axis from 10 to 10000.
            y0 = std::pow(10.0, std::floor(std::log10(y0)));
            y1 = std::pow(10.0, std::ceil(std::log10(y1)));
            // When the values are all the same power of ten, floor and ceiling meet, and py would
            // divide by zero; 100 alone gets an axis from 100 to 1000.
            if (y1 <= y0) y1 = y0 * 10.0;
        } else {
            // A linear axis includes zero, so heights can be compared by eye. If the values are
            // all zero the axis runs from 0 to 1 before the headroom is added.
            y0 = std::min(0.0, y0);
            if (y1 - y0 < 1e-9) y1 = y0 + 1.0;
            // Five per cent of headroom keeps the highest point off the top edge: a maximum of 100
            // gives an axis up to 105.
            y1 += (y1 - y0) * 0.05;
        }
        // Data to SVG coordinates. Both lambdas hold the range by reference, so the range must be
        // final before they are used.
        auto px = [&](double x) { return LEFT + (x - x0) / (x1 - x0) * (WIDTH - LEFT - RIGHT); };
        auto py = [&](double y) {
            double t =
                logY ? (std::log10(std::max(y, y0)) - std::log10(y0)) / (std::log10(y1) - std::log10(y0))
                     : (y - y0) / (y1 - y0);
            // SVG counts y downwards, so the share t is subtracted from the axis position: t = 0
            // lands at 280 and t = 1 at 30.
            return PLOT_HEIGHT - BOTTOM - t * (PLOT_HEIGHT - TOP - BOTTOM);
        };

        // Axes and ticks.
        const double axisY = PLOT_HEIGHT - BOTTOM;
        svg << "<g stroke=\"#888\" stroke-width=\"1\">"
            << "<line x1=\"" << LEFT << "\" y1=\"" << axisY << "\" x2=\"" << WIDTH - RIGHT << "\" y2=\""
            << axisY << "\"/><line x1=\"" << LEFT << "\" y1=\"" << TOP << "\" x2=\"" << LEFT << "\" y2=\""
            << axisY << "\"/></g>\n";
        int xDecimals = 0;
        for (double x : NiceTicks(x0, x1, 6, xDecimals))
            svg << "<text x=\"" << Fixed(px(x), 1) << "\" y=\"" << axisY + 16 << "\" text-anchor=\"middle\">"
                << Fixed(x, xDecimals) << "</text>\n";
        std::vector<double> yTicks;
        int yDecimals = 0;
        // One tick per decade. The factor on y1 keeps the top tick if repeated multiplication by
        // ten drifts slightly above it.
        if (logY)
            for (double y = y0; y <= y1 * 1.0001; y *= 10.0)
                yTicks.push_back(y);
        else
            yTicks = NiceTicks(y0, y1, 5, yDecimals);
        for (double y : yTicks)
            svg << "<line x1=\"" << LEFT << "\" x2=\"" << WIDTH - RIGHT << "\" y1=\"" << Fixed(py(y), 1)
                << "\" y2=\"" << Fixed(py(y), 1) << "\" stroke=\"#eee\"/><text x=\"" << LEFT - 6 << "\" y=\""
                << Fixed(py(y) + 4, 1) << "\" text-anchor=\"end\">" << Fixed(y, yDecimals) << "</text>\n";
        svg << "<text x=\"" << (LEFT + WIDTH - RIGHT) / 2 << "\" y=\"" << axisY + 36
            << "\" text-anchor=\"middle\">" << EscapeHtml(xLabel) << "</text>\n";
        svg << "<text transform=\"translate(16," << (TOP + axisY) / 2
            << ") rotate(-90)\" text-anchor=\"middle\">" << EscapeHtml(yLabel) << "</text>\n";

        // Bands first, lines over them.
        for (const Series& s : series_) {
            // A band needs at least two points to have an area.
            if (!s.Band || s.Values.X.size() < 2) continue;
            // The outline goes along the high values from left to right and back along the low
            // values, so the polygon closes around the range without crossing itself.
            svg << "<polygon class=\"range\" fill=\"" << BAND_COLOUR << "\" fill-opacity=\"0.6\" points=\"";
            for (size_t i = 0; i < s.Values.X.size(); ++i)
                svg << Fixed(px(s.Values.X[i]), 1) << ',' << Fixed(py(s.Values.High[i]), 1) << ' ';
            // Testing before the decrement lets an unsigned index count down through 0; a
            // condition of i >= 0 would never end.
            for (size_t i = s.Values.X.size(); i-- > 0;)
                svg << Fixed(px(s.Values.X[i]), 1) << ',' << Fixed(py(s.Values.Low[i]), 1) << ' ';
            svg << "\"/>\n";
        }
        for (const Series& s : series_) {
            svg << "<polyline class=\"median\" fill=\"none\" stroke=\"" << s.Colour << "\" stroke-width=\"2\""
                << (s.Dashed ? " stroke-dasharray=\"6 4\"" : "") << " points=\"";
            for (size_t i = 0; i < s.Values.X.size(); ++i)
                svg << Fixed(px(s.Values.X[i]), 1) << ',' << Fixed(py(s.Values.Median[i]), 1) << ' ';
            svg << "\"/>\n";
        }
        // The legend, in rows under the plot.
        const double column = (WIDTH - LEFT - RIGHT) / LEGEND_COLUMNS;
        // Fills row by row: series 4 goes to column 4 % 3 = 1 in row 4 / 3 = 1. Colour and dashes
        // repeat those of the line so the two can be matched.
        for (size_t i = 0; i < series_.size(); ++i) {
            const Series& s = series_[i];
            double lx = LEFT + column * static_cast<double>(i % LEGEND_COLUMNS);
            double ly = PLOT_HEIGHT - 6 + LEGEND_ROW * static_cast<double>(i / LEGEND_COLUMNS);
            svg << "<line x1=\"" << lx << "\" x2=\"" << lx + 24 << "\" y1=\"" << ly << "\" y2=\"" << ly
                << "\" stroke=\"" << s.Colour << "\" stroke-width=\"2\""
                << (s.Dashed ? " stroke-dasharray=\"6 4\"" : "") << "/><text x=\"" << lx + 30 << "\" y=\""
                << ly + 4 << "\">" << EscapeHtml(s.Name) << "</text>\n";
        }
        svg << "</svg>\n";
        return svg.str();
    }

private:
    std::string id, title, xLabel, yLabel;
    bool logY;
    std::vector<Series> series_;
};

// Per stage number, the records of one run at that stage, in order.
std::map<int, std::vector<const StageRecord*>> ByStage(const std::vector<StageRecord>& records) {
    // Holds pointers into the caller's vector, so the result is good only while that vector lives
    // and isn't changed. In each list front() is the first try at the stage and back() the last,
    // which the plots below depend on.
    std::map<int, std::vector<const StageRecord*>> stages;
    for (const StageRecord& r : records)
        stages[r.Stage].push_back(&r);
    return stages;
}

// Samples the runs at 121 evenly spaced moments up to the end of the longest one. A run that ended
// earlier stays in the median with the stage it had reached, so it continues as a flat line
// instead of dropping out.
std::string StagePlot(const std::vector<SeedRun>& runs) {
    double end = 0.0;
    for (const SeedRun& run : runs)
        if (!run.Records.empty()) end = std::max(end, run.Records.back().PlayTime);
    const int points = 120;
    std::vector<double> xs;
    std::vector<std::vector<double>> samples;
    for (int i = 0; i <= points; ++i) {
        double t = end * i / points;
        xs.push_back(t / SECONDS_PER_HOUR);
        std::vector<double> at;
        // Runs without records are left out; StageReachedAt would answer 1 for them and pull the
        // median down.
        for (const SeedRun& run : runs)
            if (!run.Records.empty()) at.push_back(StageReachedAt(run.Records, t));
        samples.push_back(at);
    }
    SvgPlot plot("stage-by-time", "Stage reached against play time", "play time (hours)", "stage", false);
    plot.Add({runs.size() > 1 ? "median stage (band: range of the seeds)" : "stage", MEDIAN_COLOUR,
              SpreadOf(xs, samples)});
    return plot.Render();
}

// For each stage, sets the gold a seed earned there over all its tries against the prices it faced
// on its first try. Both share one logarithmic axis, so the gap between the lines shows a ratio:
// the same distance means the same factor at any height.
std::string GoldPlot(const std::vector<SeedRun>& runs) {
    int last = 0;
    for (const SeedRun& run : runs)
        for (const StageRecord& r : run.Records)
            last = std::max(last, r.Stage);
    std::vector<double> xs;
    std::vector<std::vector<double>> gold;
    std::vector<std::vector<std::vector<double>>> prices(StageRecord::PRICES);
    for (int stage = 1; stage <= last; ++stage) {
        xs.push_back(stage);
        std::vector<double> earned;
        std::vector<std::vector<double>> price(StageRecord::PRICES);
        for (const SeedRun& run : runs) {
            auto stages = ByStage(run.Records);
            auto found = stages.find(stage);
            // A seed that never played this stage adds no sample, rather than a zero. The later
            // stages may therefore rest on fewer seeds than the early ones.
            if (found == stages.end()) continue;
            double sum = 0.0;
            for (const StageRecord* r : found->second)
                sum += r->GoldEarned;
            earned.push_back(sum);
            for (int p = 0; p < StageRecord::PRICES; ++p)
                price[static_cast<size_t>(p)].push_back(
                    found->second.front()->NextPrices[static_cast<size_t>(p)]);
        }
        gold.push_back(earned);
        for (int p = 0; p < StageRecord::PRICES; ++p)
            prices[static_cast<size_t>(p)].push_back(price[static_cast<size_t>(p)]);
    }
    SvgPlot plot("gold-by-stage", "Gold earned per stage against the prices of the next levels", "stage",
                 "gold (log scale)", true);
    plot.Add({"gold earned at the stage (all tries)", MEDIAN_COLOUR, SpreadOf(xs, gold)});
    // Prices are drawn dashed and without a band, so that their ranges don't cover the one of the
    // gold earned.
    for (int p = 0; p < StageRecord::PRICES; ++p)
        plot.Add({std::string("next ") + PRICE_NAMES[p] + " level", PRICE_COLOURS[p],
                  SpreadOf(xs, prices[static_cast<size_t>(p)]), false, true});
    return plot.Render();
}

// Takes the last try at each stage, so for a stage that was lost and then won the winning try
// counts. HealthLeft is a fraction, scaled here to per cent: 0.25 is drawn as 25.
std::string HealthPlot(const std::vector<SeedRun>& runs) {
    int last = 0;
    for (const SeedRun& run : runs)
        for (const StageRecord& r : run.Records)
            last = std::max(last, r.Stage);
    std::vector<double> xs;
    std::vector<std::vector<double>> health;
    for (int stage = 1; stage <= last; ++stage) {
        xs.push_back(stage);
        std::vector<double> left;
        for (const SeedRun& run : runs) {
            auto stages = ByStage(run.Records);
            auto found = stages.find(stage);
            if (found != stages.end()) left.push_back(100.0 * found->second.back()->HealthLeft);
        }
        health.push_back(left);
    }
    SvgPlot plot("health-by-stage", "Crystal health left per stage (its last try)", "stage",
                 "health left (%)", false);
    plot.Add({"crystal health left", MEDIAN_COLOUR, SpreadOf(xs, health)});
    return plot.Render();
}

// A run's damage by spell over all its stages, and its total.
std::array<double, KillTally::KINDS> DamageOf(const std::vector<StageRecord>& records) {
    // The braces set the totals to zero; without them the additions would start from undefined
    // values.
    std::array<double, KillTally::KINDS> damage{};
    for (const StageRecord& r : records)
        for (size_t kind = 0; kind < damage.size(); ++kind)
            damage[kind] += r.DamageBySpell[kind];
    return damage;
}

double Sum(const std::array<double, KillTally::KINDS>& values) {
    double total = 0.0;
    for (double v : values)
        total += v;
    return total;
}

// Works out the shares within each seed first and takes the median across seeds afterwards, so a
// seed with many tries weighs no more than the others. The medians of the separate spells needn't
// add up to 100.
std::string DamagePlot(const std::vector<SeedRun>& runs) {
    int last = 0;
    for (const SeedRun& run : runs)
        for (const StageRecord& r : run.Records)
            last = std::max(last, r.Stage);
    std::vector<double> xs;
    std::vector<std::vector<std::vector<double>>> shares(KillTally::KINDS);
    for (int stage = 1; stage <= last; ++stage) {
        xs.push_back(stage);
        std::vector<std::vector<double>> at(KillTally::KINDS);
        for (const SeedRun& run : runs) {
            auto stages = ByStage(run.Records);
            auto found = stages.find(stage);
            if (found == stages.end()) continue;
            // Copied because DamageOf takes records by value in a vector, while ByStage gives
            // pointers.
            std::vector<StageRecord> tries;
            for (const StageRecord* r : found->second)
                tries.push_back(*r);
            std::array<double, KillTally::KINDS> damage = DamageOf(tries);
            double total = Sum(damage);
            // Without damage there are no shares and the division below would be by zero. With
            // damage of 30 and 10 the total is 40 and the shares are 75 and 25.
            if (total <= 0.0) continue;
            for (size_t kind = 0; kind < damage.size(); ++kind)
                at[kind].push_back(100.0 * damage[kind] / total);
        }
        for (size_t kind = 0; kind < at.size(); ++kind)
            shares[kind].push_back(at[kind]);
    }
    SvgPlot plot("damage-by-stage", "Share of the damage each spell dealt per stage (all tries)", "stage",
                 "share of the stage's damage (%)", false);
    for (int kind = 0; kind < KillTally::KINDS; ++kind)
        plot.Add({std::string(SPELL_HEADERS[kind]) + (runs.size() > 1 ? " (median of the seeds)" : ""),
                  SPELL_COLOURS[kind], SpreadOf(xs, shares[static_cast<size_t>(kind)]), false});
    return plot.Render();
}

// One row per record, so a stage that was tried three times takes three rows. The row class "lost"
// picks up the background set in the page's style block.
std::string StageTable(const SeedRun& run) {
    std::ostringstream html;
    html << "<table><tr><th>try</th><th>stage</th><th>result</th><th>game s</th><th>play time</th>"
            "<th>kills</th>";
    // These two loops must give as many header cells as the loops over KillsBySpell and
    // DamageBySpell give data cells, or the columns after them shift.
    for (const char* spell : SPELL_HEADERS)
        html << "<th>" << spell << "</th>";
    for (const char* spell : SPELL_HEADERS)
        html << "<th>damage: " << spell << "</th>";
    html << "<th>gold earned</th><th>gold spent</th><th>gold held</th><th>crystal left</th><th>max hp</th>"
            "<th>bought before it</th></tr>\n";
    for (const StageRecord& r : run.Records) {
        html << "<tr class=\"" << (r.Won ? "won" : "lost") << "\"><td>" << r.Try << "</td><td>" << r.Stage
             << "</td><td>" << (r.Won ? "victory" : "defeat") << "</td><td>" << Fixed(r.Seconds, 1)
             << "</td><td>" << Duration(r.PlayTime) << "</td><td>" << r.Kills << "</td>";
        for (int kills : r.KillsBySpell)
            html << "<td>" << kills << "</td>";
        for (int damage : r.DamageBySpell)
            html << "<td>" << damage << "</td>";
        html << "<td>" << r.GoldEarned << "</td><td>" << r.GoldSpent << "</td><td>" << r.GoldHeld
             << "</td><td>" << std::lround(100.0 * r.HealthLeft) << "%</td><td>" << r.MaxHp << "</td><td>"
             << EscapeHtml(r.Purchases.empty() ? "-" : r.Purchases) << "</td></tr>\n";
    }
    html << "</table>\n";
    return html.str();
}

}  // namespace

// Winning a stage counts as having reached the next one: a win at stage 7 gives 8, a defeat there
// gives 7.
int StageReached(const StageRecord& record) {
    return record.Won ? record.Stage + 1 : record.Stage;
}

// Follows the records up to the given moment and returns the stage reached by the last one
// finished by then. With stage 1 won at 300 s and stage 2 lost at 700 s, 200 s gives 1, while 500
// s and 800 s give 2. An empty list gives 1.
int StageReachedAt(const std::vector<StageRecord>& records, double playSeconds) {
    if (records.empty()) return 1;
    int stage = records.front().Stage;
    for (const StageRecord& r : records) {
        // Stopping at the first later record is right only while PlayTime doesn't decrease along
        // the list.
        if (r.PlayTime > playSeconds) break;
        stage = StageReached(r);
    }
    return stage;
}

// Finds the first lost record, then counts on from it through the unbroken stretch of the same
// stage, the winning try included: lost, lost, won at stage 4 counts three tries and sets Passed.
// If the records end or move to another stage before a win, Passed isn't set. A run without a
// defeat gives nullopt.
std::optional<FirstDefeat> FindFirstDefeat(const std::vector<StageRecord>& records) {
    auto lost = std::find_if(records.begin(), records.end(), [](const StageRecord& r) { return !r.Won; });
    if (lost == records.end()) return std::nullopt;
    FirstDefeat defeat;
    defeat.Stage = lost->Stage;
    for (auto r = lost; r != records.end() && r->Stage == defeat.Stage; ++r) {
        ++defeat.Tries;
        if (r->Won) {
            defeat.Passed = true;
            break;
        }
    }
    return defeat;
}

// Takes a copy because it sorts, which leaves the caller's order alone. {4, 1, 3, 2} gives (2 + 3)
// / 2 = 2.5. An empty input gives 0, so callers that must tell "no values" from zero check for
// that first, as the range lambda does.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Collects the figures in one pass over the runs, then writes the page from top to bottom. The ids
// on the cells and charts are fixed names for finding a figure in the page.
std::string BalanceReportHtml(const std::vector<SeedRun>& runs) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<title>Velmora balance report</title>\n<style>\n"
            "body{font-family:sans-serif;margin:24px;color:#222;max-width:1100px}\n"
            "table{border-collapse:collapse;font-size:12px;margin:8px 0}\n"
            "td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}\n"
            "tr.lost td{background:#fff0f0}\nsvg{display:block;margin:12px 0;border:1px solid #ddd}\n"
            "</style></head><body>\n<h1>Velmora balance report</h1>\n";

    // What the runs add up to.
    std::vector<double> firstLost, triesNeeded, stagesReached, hour1, hour5, hours;
    std::map<int, int> stallTries;  // stage -> the most tries any seed needed there
    for (const SeedRun& run : runs) {
        // A run without records has no last stage or play time. It still counts in the number of
        // seeds, but not in the medians or in the "of" figure beside the seeds that lost a stage.
        if (run.Records.empty()) continue;
        if (std::optional<FirstDefeat> defeat = FindFirstDefeat(run.Records)) {
            firstLost.push_back(defeat->Stage);
            triesNeeded.push_back(defeat->Tries);
        }
        stagesReached.push_back(StageReached(run.Records.back()));
        hours.push_back(run.Records.back().PlayTime / SECONDS_PER_HOUR);
        // Only seeds that played this long count; for a shorter run StageReachedAt would return
        // its final stage as if it had been reached after a full hour.
        if (run.Records.back().PlayTime >= SECONDS_PER_HOUR)
            hour1.push_back(StageReachedAt(run.Records, SECONDS_PER_HOUR));
        if (run.Records.back().PlayTime >= 5 * SECONDS_PER_HOUR)
            hour5.push_back(StageReachedAt(run.Records, 5 * SECONDS_PER_HOUR));
        for (const auto& [stage, tries] : ByStage(run.Records))
            stallTries[stage] = std::max(stallTries[stage], static_cast<int>(tries.size()));
    }
    // Formats "median (lowest to highest)", or "-" without values. With 0 decimals, {2, 3} becomes
    // "2.5 (2 to 3)": the median gets a decimal of its own, while the ends keep the requested
    // number.
    auto range = [](const std::vector<double>& v, int decimals) {
        if (v.empty()) return std::string("-");
        double median = Median(v);
        // The median of an even count may fall between two whole values.
        int medianDecimals = std::abs(median - std::round(median)) > 1e-9 ? std::max(decimals, 1) : decimals;
        return Fixed(median, medianDecimals) + " (" + Fixed(*std::min_element(v.begin(), v.end()), decimals) +
               " to " + Fixed(*std::max_element(v.begin(), v.end()), decimals) + ")";
    };
    html << "<h2>Summary</h2>\n<table class=\"summary\">\n"
         << "<tr><th>seeds</th><td>" << runs.size() << "</td></tr>\n"
         << "<tr><th>play time per seed, hours: median (range)</th><td>" << range(hours, 2) << "</td></tr>\n"
         << "<tr><th>stage reached at the end</th><td>" << range(stagesReached, 0) << "</td></tr>\n"
         << "<tr><th>stage reached after 1 hour of play</th><td>" << range(hour1, 0) << "</td></tr>\n"
         << "<tr><th>stage reached after 5 hours of play</th><td>" << range(hour5, 0) << "</td></tr>\n"
         << "<tr><th>seeds that lost a stage</th><td id=\"seeds-lost\">" << firstLost.size() << " of "
         << stagesReached.size() << "</td></tr>\n"
         << "<tr><th>stage first lost (of those)</th><td id=\"first-lost\">" << range(firstLost, 0)
         << "</td></tr>\n"
         << "<tr><th>tries needed to pass it</th><td id=\"tries-needed\">" << range(triesNeeded, 0)
         << "</td></tr>\n";
    std::vector<std::pair<int, int>> stalls(stallTries.begin(), stallTries.end());
    // The map delivers the stages in ascending order and the stable sort keeps that among equals,
    // so of two stages with the same number of tries the lower one comes first.
    std::stable_sort(stalls.begin(), stalls.end(), [](auto a, auto b) { return a.second > b.second; });
    html << "<tr><th>stages that took the most tries (stage: tries)</th><td>";
    // Shows at most five stages, and only those that took more than one try. Since the list is
    // sorted by tries, the loop can stop at the first stage with a single one.
    for (size_t i = 0; i < stalls.size() && i < 5 && stalls[i].second > 1; ++i)
        html << (i ? ", " : "") << stalls[i].first << ": " << stalls[i].second;
    html << "</td></tr>\n</table>\n";
    // These runs aren't left out: whatever records they hold went into the figures above and go
    // into the plots and tables below, hence the note to the reader.
    int failed = static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [](const SeedRun& r) { return !r.Complete; }));
    if (failed > 0)
        html << "<p><strong>" << failed << " of the runs did not finish; their stages up to the failure are "
             << "drawn.</strong></p>\n";

    // What each spell dealt: the killing blow says little of a spell that softens
    // a group for the missiles, so the damage is what counts.
    std::vector<std::vector<double>> shares(KillTally::KINDS), dealt(KillTally::KINDS),
        killed(KillTally::KINDS);
    for (const SeedRun& run : runs) {
        if (run.Records.empty()) continue;
        std::array<double, KillTally::KINDS> damage = DamageOf(run.Records);
        double total = Sum(damage);
        for (size_t kind = 0; kind < damage.size(); ++kind) {
            // A seed that dealt no damage has no shares, but its zeros still count in the damage
            // and kill columns. The share column can therefore rest on fewer seeds than its
            // neighbours.
            if (total > 0.0) shares[kind].push_back(100.0 * damage[kind] / total);
            dealt[kind].push_back(damage[kind]);
            double kills = 0.0;
            for (const StageRecord& r : run.Records)
                kills += r.KillsBySpell[kind];
            killed[kind].push_back(kills);
        }
    }
    html << "<h2>Damage by spell</h2>\n<table class=\"damage\"><tr><th>spell</th>"
            "<th>share of the damage, %: median of the seeds (range)</th><th>damage dealt</th>"
            "<th>kills (the killing blow)</th></tr>\n";
    for (size_t kind = 0; kind < shares.size(); ++kind)
        html << "<tr><th>" << SPELL_HEADERS[kind] << "</th><td id=\"damage-share-" << SPELL_IDS[kind] << "\">"
             << range(shares[kind], 1) << "</td><td>" << range(dealt[kind], 0) << "</td><td>"
             << range(killed[kind], 0) << "</td></tr>\n";
    html << "</table>\n";

    html << "<h2>Plots</h2>\n" << StagePlot(runs) << GoldPlot(runs) << HealthPlot(runs) << DamagePlot(runs);

    html << "<h2>First defeat per seed</h2>\n<table><tr><th>seed</th><th>stage first lost</th>"
            "<th>tries to pass it</th><th>stages played</th><th>stage reached</th></tr>\n";
    // Runs without records get a row here too: FindFirstDefeat returns nullopt for an empty list,
    // and the last column checks for emptiness before it calls back().
    for (const SeedRun& run : runs) {
        std::optional<FirstDefeat> defeat = FindFirstDefeat(run.Records);
        html << "<tr><td>" << run.Seed << "</td><td>" << (defeat ? std::to_string(defeat->Stage) : "none")
             << "</td><td>"
             << (defeat ? (defeat->Passed ? std::to_string(defeat->Tries)
                                          : "not passed in " + std::to_string(defeat->Tries))
                        : "-")
             << "</td><td>" << run.Records.size() << "</td><td>"
             << (run.Records.empty() ? "-" : std::to_string(StageReached(run.Records.back())))
             << "</td></tr>\n";
    }
    html << "</table>\n<h2>Stages</h2>\n";
    // Each seed's table folds away, with only the first one open, which keeps a report over many
    // seeds short enough to scroll.
    for (size_t i = 0; i < runs.size(); ++i)
        html << "<details" << (i == 0 ? " open" : "") << "><summary>seed " << runs[i].Seed << ": "
             << runs[i].Records.size() << " stages played</summary>\n"
             << StageTable(runs[i]) << "</details>\n";
    html << "</body></html>\n";
    return html.str();
}

}  // namespace velmora
