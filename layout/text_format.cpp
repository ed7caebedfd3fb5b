/*
 * Turns the text form of a layout into a Layout in one pass over the lines. parse_text() cuts each
 * line into words with split_words(), and the line's first character picks the route: at the
 * margin it starts a new item, indented it goes to parse_property(), which fills in the item added
 * last. The small parse helpers convert one word and return false when it does not fit;
 * parse_property() turns that into a message naming the property, and parse_text() puts the line
 * number in front. The first error ends the parse, so a caller gets a whole layout or a message.
 */
#include "layout/text_format.h"

#include <charconv>
#include <vector>

namespace layout {
namespace {

// Splits one line into words; a double-quoted stretch is one word (quotes
// kept so that an empty string stays visible). '#' outside quotes ends it.
base::Result<std::vector<std::string>> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word may begin: in a#b the '#' is an ordinary character of the word.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return base::make_error("unterminated string");
            // There is no escape character, so a string cannot contain a double quote. For "ab" at
            // i = 0, close is 3 and the four characters 0 to 3 are kept.
            word = std::string(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool parse_int(const std::string& word, std::int32_t& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // Both tests are needed: ec catches words without digits and values beyond 32 bits, while ptr
    // == end rejects 12px, where from_chars stops at the p and reports success.
    return ec == std::errc() && ptr == end;
}

bool parse_bool(const std::string& word, bool& out) {
    if (word == "true") {
        out = true;
        return true;
    }
    if (word == "false") {
        out = false;
        return true;
    }
    return false;
}

bool parse_string(const std::string& word, std::string& out) {
    // The size test comes first because a lone quote would count as both its own start and end,
    // and size() - 2 would wrap around.
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
    out = word.substr(1, word.size() - 2);
    return true;
}

bool parse_color(const std::string& word, std::uint32_t& out) {
    if (word == "btnface") {
        out = kColorBtnFace;
        return true;
    }
    if (word == "white") {
        out = kColorWhite;
        return true;
    }
    // rgb(R,G,B), each 0 to 255
    if (word.size() > 5 && word.compare(0, 4, "rgb(") == 0 && word.back() == ')') {
        std::uint32_t c[3] = {};
        // The numbers lie between p, just past the opening parenthesis, and end, which points at
        // the closing one.
        const char* p = word.data() + 4;
        const char* end = word.data() + word.size() - 1;
        for (int i = 0; i < 3; ++i) {
            auto [next, ec] = std::from_chars(p, end, c[i]);
            // from_chars accepts no minus sign for an unsigned type, so only the upper limit is
            // left to test.
            if (ec != std::errc() || c[i] > 255) return false;
            p = next;
            if (i < 2) {
                if (p == end || *p != ',') return false;
                ++p;
            }
        }
        if (p != end) return false;
        // Red goes into the lowest byte: rgb(255,128,0) gives 0x000080FF.
        out = c[0] | (c[1] << 8) | (c[2] << 16);  // 0x00BBGGRR
        return true;
    }
    return false;
}

// Sets the one property named by w[0]; w must not be empty. The item's kind is not looked at, so a
// property is accepted under any kind of item. A repeated property replaces the earlier value,
// except "on", which adds another binding.
base::Result<void> parse_property(Item& item, const std::vector<std::string>& w) {
    const std::string& key = w[0];
    const std::size_t n = w.size() - 1;
    auto bad = [&](const char* what) { return base::make_error("'" + key + "': " + what); };
    if (key == "bounds") {
        Bounds b;
        // The count is tested before the words are read, since w[4] exists only when n is 4; the
        // other branches rely on the same order.
        if (n != 4 || !parse_int(w[1], b.left) || !parse_int(w[2], b.top) || !parse_int(w[3], b.width) ||
            !parse_int(w[4], b.height))
            return bad("expects four integers");
        // The values go through a local Bounds, so the item receives them only once they have
        // passed the range check.
        if (!b.InRange()) return bad("out of range (width and height 0 to 8192, left and top within 16384)");
        item.bounds = b;
    } else if (key == "visible" || key == "enabled") {
        bool v = false;
        if (n != 1 || !parse_bool(w[1], v)) return bad("expects true or false");
        (key == "visible" ? item.visible : item.enabled) = v;
    } else if (key == "border") {
        if (n != 1 || (w[1] != "none" && w[1] != "sizeable")) return bad("expects none or sizeable");
        item.border_none = w[1] == "none";
    } else if (key == "caption") {
        std::string s;
        if (n != 1 || !parse_string(w[1], s)) return bad("expects a quoted string");
        item.caption = s;
    } else if (key == "color") {
        std::uint32_t c = 0;
        if (n != 1 || !parse_color(w[1], c)) return bad("expects btnface, white or rgb(R,G,B)");
        item.color = c;
    } else if (key == "font") {
        Font f;
        if (n != 2 || !parse_string(w[1], f.name) || !parse_int(w[2], f.height))
            return bad("expects a name and a height");
        item.font = f;
    } else if (key == "picture") {
        if (n != 1) return bad("expects a file name");
        item.picture_file = w[1];
    } else if (key == "mode") {
        if (n != 1) return bad("expects natural, center or stretch");
        if (w[1] == "natural") item.picture_mode = PictureMode::Natural;
        else if (w[1] == "center") item.picture_mode = PictureMode::Center;
        else if (w[1] == "stretch") item.picture_mode = PictureMode::Stretch;
        else return bad("expects natural, center or stretch");
    } else if (key == "interval") {
        std::int32_t v = 0;
        if (n != 1 || !parse_int(w[1], v) || v < 0) return bad("expects a non-negative integer");
        item.interval = v;
    } else if (key == "on") {
        if (n != 2) return bad("expects an event name and a handler name");
        // The file leaves out the "On" prefix: "on Create FormCreate" is stored as OnCreate and
        // FormCreate.
        item.events.push_back({"On" + w[1], w[2]});
    } else {
        return base::make_error("unknown property '" + key + "'");
    }
    return {};
}

}  // namespace

base::Result<Layout> parse_text(std::string_view text) {
    Layout out;
    int line_no = 0;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = text.substr(0, eol);
        // The last line may lack its newline; text then becomes empty and the loop ends after this
        // line.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++line_no;
        auto at = [&](const std::string& what) {
            return base::make_error("line " + std::to_string(line_no) + ": " + what);
        };

        auto words = split_words(line);
        if (!words) return at(words.error().message);
        // Blank and comment lines are dropped before indentation is looked at, so they may stand
        // anywhere. Past this point line has at least one character, which line[0] needs.
        if (words->empty()) continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (!indented) {
            const std::string& k = (*words)[0];
            Item item;
            if (k == "window") item.kind = Kind::Window;
            else if (k == "picture") item.kind = Kind::Picture;
            else if (k == "label") item.kind = Kind::Label;
            else if (k == "timer") item.kind = Kind::Timer;
            else return at("unknown item kind '" + k + "'");
            if (item.kind == Kind::Window) {
                // The size test demands a name before the colon: "Form5:" becomes Form5, a bare
                // ":" is refused.
                if (words->size() != 3 || (*words)[1].size() < 2 || (*words)[1].back() != ':')
                    return at("expected 'window Name: TClass'");
                item.name = (*words)[1].substr(0, (*words)[1].size() - 1);
                item.class_name = (*words)[2];
                // Together with the opposite test for the other kinds, this keeps the rule that
                // items[0] is the window and that there is no second one.
                if (!out.items.empty()) return at("the window must be the first item");
            } else {
                if (words->size() != 2) return at("expected '" + k + " Name'");
                item.name = (*words)[1];
                if (out.items.empty()) return at("the first item must be the window");
            }
            out.items.push_back(std::move(item));
        } else {
            if (out.items.empty()) return at("property before any item");
            if (auto r = parse_property(out.items.back(), *words); !r) return at(r.error().message);
        }
    }
    // Reached with no items when the text is empty or holds only blank lines and comments.
    if (out.items.empty()) return base::make_error("empty layout");
    return out;
}

}  // namespace layout
