/*
 * Turns an ordered map of integers and texts into one JSON text and back, and serves lookups from
 * that map. The constructor loads and decodes the slot's text once; after that reads touch only
 * memory. Each change updates the map first and then goes through Flush, which encodes everything
 * again. Two flags steer saving: one stops Flush from writing at all, the other limits its warning
 * to one.
 */
#include "engine/storage/SnapshotStore.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/util/Log.h"

namespace engine {

namespace {

using Values = std::map<std::string, StoreValue, std::less<>>;

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        // Plain char may be signed, which would make UTF-8 bytes negative and send them into the
        // control-character branch.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;  // UTF-8 passes through
        }
    }
    out += '"';
}

// Reads the flat JSON object the store writes (and any equivalent spelling of it).
class Reader {
public:
    // Only a view is held, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text(text) {}

    // Recursive descent over a single level: nested objects, arrays, true, false and null all make
    // Value fail, and one failure rejects the whole text.
    std::optional<Values> Object() {
        Values values;
        if (!Take('{')) return std::nullopt;
        // The empty object needs its own exit because the loop below insists on a key. For the
        // same reason a comma before the closing brace is refused.
        if (Take('}')) return End(std::move(values));
        do {
            std::optional<std::string> key = String();
            if (!key || !Take(':')) return std::nullopt;
            std::optional<StoreValue> value = Value();
            if (!value) return std::nullopt;
            // When a key is repeated, the last value wins.
            values[*key] = std::move(*value);
        } while (Take(','));
        if (!Take('}')) return std::nullopt;
        return End(std::move(values));
    }

private:
    // Accepts the result only if nothing but white space follows the closing brace.
    std::optional<Values> End(Values values) {
        SkipSpace();
        if (at != text.size()) return std::nullopt;
        return values;
    }

    void SkipSpace() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }

    // Moves on only when the character matches, apart from skipped space, so callers can probe for
    // one token and then try another.
    bool Take(char c) {
        SkipSpace();
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }

    std::optional<StoreValue> Value() {
        SkipSpace();
        if (at < text.size() && text[at] == '"') {
            std::optional<std::string> s = String();
            if (!s) return std::nullopt;
            return StoreValue(std::move(*s));
        }
        int64_t number = 0;
        auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), number);
        // Fails on a number outside the 64-bit range. A fraction such as 1.5 parses as 1 here,
        // then fails in Object, where the point is neither a comma nor a brace.
        if (error != std::errc() || end == text.data() + at) return std::nullopt;
        at = static_cast<size_t>(end - text.data());
        return StoreValue(number);
    }

    // Gives nullopt for a missing closing quote, a raw control character or an unknown escape.
    std::optional<std::string> String() {
        if (!Take('"')) return std::nullopt;
        std::string out;
        while (at < text.size()) {
            char c = text[at++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return std::nullopt;
            char e = text[at++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (at + 4 > text.size()) return std::nullopt;
                    auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, code, 16);
                    // from_chars stops at the first character that is not a hex digit, so checking
                    // the end enforces exactly four digits.
                    if (error != std::errc() || end != text.data() + at + 4) return std::nullopt;
                    at += 4;
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two-byte form: 0xE9 gives C3 A9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three-byte form: 0x20AC gives E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string_view text;
    // Index of the next unread byte; at most text.size().
    size_t at = 0;
};

}  // namespace

// The map is sorted by key, so equal contents always encode to the same text.
std::string SnapshotStore::Encode(const Values& values) {
    std::string out = "{";
    for (const auto& [key, value] : values) {
        // A size of 1 means only the opening brace is there, so no comma is due yet.
        if (out.size() > 1) out += ',';
        AppendQuoted(out, key);
        out += ':';
        if (const int64_t* number = std::get_if<int64_t>(&value))
            out += std::to_string(*number);
        else
            AppendQuoted(out, std::get<std::string>(value));
    }
    out += '}';
    return out;
}

std::optional<Values> SnapshotStore::Decode(const std::string& text) {
    return Reader(text).Object();
}

SnapshotStore::SnapshotStore(std::unique_ptr<SnapshotSlot> slot, KeyKinds kinds) : slot(std::move(slot)) {
    // The parameter of the same name hides the member and has already been moved from, hence
    // this-> throughout this constructor.
    std::optional<std::string> saved = this->slot->Load();
    if (!saved) return;
    if (std::optional<Values> decoded = Decode(*saved)) {
        values = std::move(*decoded);
        // An empty function would throw when called, so without kinds every decoded value is
        // accepted.
        if (kinds) SetAsideMistyped(*saved, kinds);
        return;
    }
    keptAside = this->slot->KeepAside(*saved);
    if (!keptAside.empty()) {
        Log::Warning("Profile store " + this->slot->Name() + " is unreadable; kept it as " + keptAside +
                     " and started an empty profile");
        // Nothing is saved at this point; the slot's text is replaced at the first change.
        return;
    }
    // The unreadable save cannot be kept anywhere else: leave it where it is
    // rather than write over it, and play this session from memory.
    persistent = false;
    // Makes Flush return early, while reads and writes go on in the map.
    guardingUnreadable = true;
    Log::Error("Profile store " + this->slot->Name() +
               " is unreadable and could not be kept aside; progress is kept for this session only");
}

void SnapshotStore::SetAsideMistyped(const std::string& saved, const KeyKinds& kinds) {
    std::string mistyped;
    for (auto it = values.begin(); it != values.end();) {
        std::optional<StoreKind> kind = kinds(it->first);
        // Keys the game does not know stay, whatever their kind.
        if (!kind || *kind == KindOf(it->second)) {
            ++it;
            continue;
        }
        mistyped += (mistyped.empty() ? "" : ", ") + it->first;
        // erase returns the next element, so the loop advances only in the branch that keeps a
        // value.
        it = values.erase(it);
    }
    if (mistyped.empty()) return;
    // The copy is the original text, so it still holds the values just erased from the map.
    keptAside = slot->KeepAside(saved);
    if (keptAside.empty()) {
        // As with an unreadable save: nothing written over it, this session from memory.
        persistent = false;
        guardingUnreadable = true;
        Log::Error("Profile store " + slot->Name() + " holds values of the wrong type (" + mistyped +
                   ") and could not be kept aside; progress is kept for this session only");
        return;
    }
    Log::Warning("Profile store " + slot->Name() + " holds values of the wrong type (" + mistyped +
                 "); kept it as " + keptAside + " and started without them");
    // Replaces the slot's text with the reduced map; otherwise the next start would find the same
    // mistyped values and set them aside again.
    Flush();
}

bool SnapshotStore::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

std::optional<StoreValue> SnapshotStore::Read(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

void SnapshotStore::Write(std::string_view key, const StoreValue& value) {
    auto it = values.find(key);
    // Rewriting an equal value costs no save. The comparison includes the kind, so the integer 5
    // and the text "5" count as different.
    if (it != values.end() && it->second == value) return;
    values.insert_or_assign(std::string(key), value);
    Flush();
}

void SnapshotStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // Deleting an absent key leaves the snapshot unchanged, so it is not saved again.
    if (it == values.end()) return;
    values.erase(it);
    Flush();
}

void SnapshotStore::Flush() {
    if (guardingUnreadable) return;
    // Tried at every change: a store that was full may have room again.
    if (slot->Save(Encode(values))) return;
    persistent = false;
    if (warned) return;
    warned = true;
    Log::Warning(
        "Profile store " + slot->Name() +
        " refused to save (private browsing or a full store); progress is kept for this session only");
}

}  // namespace engine
