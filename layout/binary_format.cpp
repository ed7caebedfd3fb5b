/*
 * Turns a packed layout into items and back again. read_binary checks the header, then takes each
 * item's kind and name and hands its tagged properties to read_property until an end tag; the
 * first error ends the whole read. write_binary produces the same form through Writer. Both
 * directions share the tags, signature and version below, so a change to the format has to be made
 * in both. Pictures that were read remain views into the resource, which must therefore outlive
 * the layout.
 */
#include "layout/binary_format.h"

#include <cstring>
#include <limits>

namespace layout {
namespace {

// These numbers are stored in the resource: changing one makes existing resources unreadable, so a
// new property needs a new number.
enum Tag : std::uint8_t {
    kEnd = 0,
    kClass = 1,
    kBounds = 2,
    kVisible = 3,
    kBorder = 4,
    kCaption = 5,
    kColor = 6,
    kFont = 7,
    kMode = 8,
    kInterval = 9,
    kEnabled = 10,
    kPicture = 11,
    kEvent = 12,
};
// Exactly four characters with no terminating zero, so the loop in write_binary emits four bytes.
constexpr char kMagic[4] = {'O', 'M', 'B', 'L'};
constexpr std::uint8_t kVersion = 1;

// Appends to out and never takes anything back. The string methods return false before writing
// anything when the length does not fit its prefix.
class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    // Low byte first: 0x1234 is stored as 34 12.
    void u16(std::uint16_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8((v >> (8 * i)) & 0xFF);
    }
    // Keeps the bit pattern, so -1 is stored as FF FF FF FF and Reader::i32 gives -1 again.
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
    bool str8(const std::string& s) {
        if (s.size() > 255) return false;
        u8(static_cast<std::uint8_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return true;
    }
    bool str16(const std::string& s) {
        if (s.size() > 65535) return false;
        u16(static_cast<std::uint16_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return true;
    }
    std::vector<std::uint8_t> out;
};

// Reads forward through a view that it does not own. pos_ never passes data_.size(), so the
// subtractions in the checks cannot wrap. A failed string may already have consumed its length, so
// after a false the reading has to stop, as the callers do.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    bool at_end() const { return pos_ == data_.size(); }
    bool u8(std::uint8_t& v) {
        if (data_.size() - pos_ < 1) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(std::uint16_t& v) {
        if (data_.size() - pos_ < 2) return false;
        v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t& v) {
        if (data_.size() - pos_ < 4) return false;
        v = 0;
        // The byte is widened to unsigned before the shift; as an int, a byte of 0x80 or more
        // moved up by 24 would reach the sign bit.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool bytes(std::size_t n, std::span<const std::uint8_t>& out) {
        // Compares n with what remains instead of testing pos_ + n, a sum that could overflow for
        // a huge n.
        if (data_.size() - pos_ < n) return false;
        // Hands out a view, not a copy; str8 and str16 copy from it into their string.
        out = data_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    bool str8(std::string& s) {
        std::uint8_t n = 0;
        std::span<const std::uint8_t> b;
        if (!u8(n) || !bytes(n, b)) return false;
        s.assign(b.begin(), b.end());
        return true;
    }
    bool str16(std::string& s) {
        std::uint16_t n = 0;
        std::span<const std::uint8_t> b;
        if (!u16(n) || !bytes(n, b)) return false;
        s.assign(b.begin(), b.end());
        return true;
    }
    std::size_t offset() const { return pos_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// Reads the value that follows a tag already consumed by the caller. A property given twice keeps
// the later value, but events add up. On an error the item may be partly filled, and read_binary
// then drops it.
base::Result<void> read_property(Reader& r, std::uint8_t tag, Item& item) {
    auto truncated = [] { return base::make_error("data ends inside a property"); };
    switch (tag) {
    case kClass:
        if (!r.str8(item.class_name)) return truncated();
        break;
    case kBounds: {
        Bounds b;
        if (!r.i32(b.left) || !r.i32(b.top) || !r.i32(b.width) || !r.i32(b.height)) return truncated();
        if (!b.InRange()) return base::make_error("bounds out of range");
        item.bounds = b;
        break;
    }
    case kVisible:
    case kBorder:
    case kEnabled: {
        std::uint8_t v = 0;
        if (!r.u8(v)) return truncated();
        // Only 0 and 1 pass. For the border, 1 means no border, which is why it sets border_none.
        if (v > 1) return base::make_error("flag value out of range");
        (tag == kVisible ? item.visible : tag == kBorder ? item.border_none : item.enabled) = v == 1;
        break;
    }
    case kCaption: {
        std::string s;
        if (!r.str16(s)) return truncated();
        item.caption = std::move(s);
        break;
    }
    case kColor: {
        std::uint32_t c = 0;
        if (!r.u32(c)) return truncated();
        item.color = c;
        break;
    }
    case kFont: {
        Font f;
        if (!r.str8(f.name) || !r.i32(f.height)) return truncated();
        item.font = std::move(f);
        break;
    }
    case kMode: {
        std::uint8_t m = 0;
        if (!r.u8(m)) return truncated();
        // Checked before the cast, so picture_mode can hold only the modes 0 to 2.
        if (m > 2) return base::make_error("unknown picture mode");
        item.picture_mode = static_cast<PictureMode>(m);
        break;
    }
    case kInterval: {
        std::int32_t v = 0;
        if (!r.i32(v)) return truncated();
        // Zero is accepted.
        if (v < 0) return base::make_error("negative timer interval");
        item.interval = v;
        break;
    }
    case kPicture: {
        std::uint32_t n = 0;
        // A damaged length cannot cause a large allocation, as the item only gets a view of bytes
        // that are present.
        if (!r.u32(n) || !r.bytes(n, item.picture)) return truncated();
        break;
    }
    case kEvent: {
        EventBinding e;
        if (!r.str8(e.event) || !r.str8(e.handler)) return truncated();
        item.events.push_back(std::move(e));
        break;
    }
    // Properties carry no overall length, so an unknown one cannot be skipped and has to be an
    // error.
    default: return base::make_error("unknown property tag " + std::to_string(tag));
    }
    return {};
}

}  // namespace

base::Result<Layout> read_binary(std::span<const std::uint8_t> resource) {
    Reader r(resource);
    std::span<const std::uint8_t> magic;
    std::uint8_t version = 0;
    std::uint16_t count = 0;
    // The order matters: magic points at four bytes only after bytes() has succeeded.
    if (!r.bytes(4, magic) || std::memcmp(magic.data(), kMagic, 4) != 0)
        return base::make_error("not a layout resource (bad signature)");
    if (!r.u8(version) || version != kVersion) return base::make_error("unsupported layout version");
    if (!r.u16(count)) return base::make_error("layout header ends early");
    if (count == 0) return base::make_error("layout has no items");

    Layout out;
    // The count is 16 bits wide, so even a damaged header reserves room for at most 65535 items.
    out.items.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string where = "item " + std::to_string(i + 1) + ": ";
        Item item;
        std::uint8_t kind = 0;
        if (!r.u8(kind) || !r.str8(item.name)) return base::make_error(where + "data ends early");
        if (kind < 1 || kind > 4) return base::make_error(where + "unknown kind " + std::to_string(kind));
        item.kind = static_cast<Kind>(kind);
        // Both sides must agree: a label as item 1 gives true against false, a window as item 4
        // gives false against true, and both are refused.
        if ((i == 0) != (item.kind == Kind::Window))
            return base::make_error(where + "the window must be the first item and only it");
        // Each pass consumes at least the tag byte, so the loop ends even on damaged data.
        for (;;) {
            std::uint8_t tag = 0;
            if (!r.u8(tag)) return base::make_error(where + "data ends early");
            if (tag == kEnd) break;
            if (auto p = read_property(r, tag, item); !p)
                return base::make_error(where + item.name + ": " + p.error().message);
        }
        out.items.push_back(std::move(item));
    }
    // The items must use up the resource exactly; a count that is too small shows up here.
    if (!r.at_end()) return base::make_error("extra bytes after the last item");
    return out;
}

// Properties that are not set are left out, so they are still unset when read back. Any text too
// long for its prefix gives an error, and the bytes packed so far are discarded.
base::Result<std::vector<std::uint8_t>> write_binary(const Layout& layout) {
    // 65535 is the most the 16-bit count can hold, and read_binary refuses an empty layout too.
    if (layout.items.empty() || layout.items.size() > 65535) return base::make_error("bad item count");
    Writer w;
    for (char c : kMagic) w.u8(static_cast<std::uint8_t>(c));
    w.u8(kVersion);
    w.u16(static_cast<std::uint16_t>(layout.items.size()));
    auto too_long = [](const std::string& what) { return base::make_error(what + " is too long"); };
    for (const Item& item : layout.items) {
        w.u8(static_cast<std::uint8_t>(item.kind));
        if (!w.str8(item.name)) return too_long("name " + item.name);
        if (!item.class_name.empty()) {
            w.u8(kClass);
            if (!w.str8(item.class_name)) return too_long("class name");
        }
        if (item.bounds) {
            w.u8(kBounds);
            w.i32(item.bounds->left);
            w.i32(item.bounds->top);
            w.i32(item.bounds->width);
            w.i32(item.bounds->height);
        }
        if (item.visible) {
            w.u8(kVisible);
            w.u8(*item.visible ? 1 : 0);
        }
        if (item.border_none) {
            w.u8(kBorder);
            w.u8(*item.border_none ? 1 : 0);
        }
        // An empty caption that is set is still written, unlike an empty class name, which counts
        // as absent.
        if (item.caption) {
            w.u8(kCaption);
            if (!w.str16(*item.caption)) return too_long("caption");
        }
        if (item.color) {
            w.u8(kColor);
            w.u32(*item.color);
        }
        if (item.font) {
            w.u8(kFont);
            if (!w.str8(item.font->name)) return too_long("font name");
            w.i32(item.font->height);
        }
        if (item.picture_mode) {
            w.u8(kMode);
            w.u8(static_cast<std::uint8_t>(*item.picture_mode));
        }
        if (item.interval) {
            w.u8(kInterval);
            w.i32(*item.interval);
        }
        if (item.enabled) {
            w.u8(kEnabled);
            w.u8(*item.enabled ? 1 : 0);
        }
        if (!item.picture.empty()) {
            if (item.picture.size() > std::numeric_limits<std::uint32_t>::max()) return too_long("picture");
            w.u8(kPicture);
            w.u32(static_cast<std::uint32_t>(item.picture.size()));
            w.bytes(item.picture);
        }
        // One record per binding, in order, since read_property appends them one by one.
        for (const EventBinding& e : item.events) {
            w.u8(kEvent);
            if (!w.str8(e.event) || !w.str8(e.handler)) return too_long("event binding");
        }
        w.u8(kEnd);
    }
    // out is a member, so without the move it would be copied on return.
    return std::move(w.out);
}

}  // namespace layout
