/*
 * Turns stage records into tab-separated rows and back. Header, WriteStageRecord and
 * ReadStageRecords each spell out the same column order, so a column added or moved in one has to
 * change in the other two. The reader accepts a file by its exact header line, then checks each
 * row's field count before it parses by position.
 */
#include "app/StageRecord.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "core/SpellTable.h"

namespace velmora {

namespace {

// The columns, the per-spell ones named by each spell's balance key.
const std::string& Header() {
    // Built once from the spell table, so a spell added or a balance key renamed changes the
    // header, and files written before that read as having no records.
    static const std::string header = [] {
        auto perSpell = [](const char* prefix, const char* last) {
            std::string columns;
            for (const SpellRow& spell : SPELLS)
                columns += std::string("\t") + prefix + spell.BalanceKey;
            return last ? columns + "\t" + prefix + last : columns;
        };
        return "try\tstage\tresult\tseconds\tplay_time\tkills" + perSpell("kills_", "other") +
               perSpell("damage_", "other") +
               "\tgold_earned\tgold_spent\tgold_held\tmana\thealth_left\tmax_hp" +
               perSpell("price_", "health") + "\tpurchases";
    }();
    return header;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline yields no field after a final tab. A row with no purchases ends in one, and without
    // this extra empty field it would come out a column short and be skipped.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

template <class T>
bool Parse(const std::string& text, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        // The browser build's library has no from_chars for floating point.
        char* end = nullptr;
        value = static_cast<T>(std::strtod(text.c_str(), &end));
        // strtod skips leading blanks and stops at the first odd character, so both ends are
        // checked: " 1.5" and "1.5x" are refused, as from_chars does for integers.
        return !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) &&
               end == text.c_str() + text.size();
    } else {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace

void WriteStageRecordHeader(std::ostream& out) {
    out << Header() << '\n';
}

void WriteStageRecord(std::ostream& out, const StageRecord& r) {
    // Play times run to hours: keep their tenths of a second.
    std::streamsize precision = out.precision(10);
    out << r.Try << '\t' << r.Stage << '\t' << (r.Won ? "victory" : "defeat") << '\t' << r.Seconds << '\t'
        << r.PlayTime << '\t' << r.Kills;
    for (int kills : r.KillsBySpell)
        out << '\t' << kills;
    for (int damage : r.DamageBySpell)
        out << '\t' << damage;
    out << '\t' << r.GoldEarned << '\t' << r.GoldSpent << '\t' << r.GoldHeld << '\t' << r.Mana << '\t'
        << r.HealthLeft << '\t' << r.MaxHp;
    for (int price : r.NextPrices)
        out << '\t' << price;
    out << '\t' << r.Purchases << '\n';
    out.precision(precision);
}

std::vector<StageRecord> ReadStageRecords(std::istream& in) {
    std::vector<StageRecord> records;
    std::string line;
    if (!std::getline(in, line) || line != Header()) return records;
    const size_t columns = Fields(Header()).size();
    while (std::getline(in, line)) {
        std::vector<std::string> f = Fields(line);
        // Guards the f[i++] reads below: they are unchecked and rely on the row having the
        // header's number of columns.
        if (f.size() != columns) continue;
        StageRecord r;
        size_t i = 0;
        // After the first failed parse the && chains stop advancing i, so later fields are read
        // from the wrong place; that does no harm, as ok is then false and the row is dropped.
        bool ok = Parse(f[i++], r.Try) && Parse(f[i++], r.Stage);
        const std::string& result = f[i++];
        ok = ok && (result == "victory" || result == "defeat");
        r.Won = result == "victory";
        ok = ok && Parse(f[i++], r.Seconds) && Parse(f[i++], r.PlayTime) && Parse(f[i++], r.Kills);
        for (int& kills : r.KillsBySpell)
            ok = ok && Parse(f[i++], kills);
        for (int& damage : r.DamageBySpell)
            ok = ok && Parse(f[i++], damage);
        ok = ok && Parse(f[i++], r.GoldEarned) && Parse(f[i++], r.GoldSpent) && Parse(f[i++], r.GoldHeld) &&
             Parse(f[i++], r.Mana) && Parse(f[i++], r.HealthLeft) && Parse(f[i++], r.MaxHp);
        for (int& price : r.NextPrices)
            ok = ok && Parse(f[i++], price);
        r.Purchases = f[i++];
        if (ok) records.push_back(r);
    }
    return records;
}

}  // namespace velmora
