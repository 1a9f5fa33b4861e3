#include "data/StringHash.h"

namespace velmora {

namespace {

constexpr std::uint32_t kSeed = 5381;
constexpr std::uint32_t kMix = 1566083941u;
constexpr char16_t kReplacement = u'\uFFFD';

class Hasher {
public:
    // Feeds one code unit; false once the hash has ended (a U+0000 was seen).
    bool Add(char16_t unit) {
        if (ended_ || unit == 0) {
            ended_ = true;
            return false;
        }
        std::uint32_t& acc = second_ ? h2_ : h1_;
        acc = (acc * 33u) ^ static_cast<std::uint32_t>(unit);
        second_ = !second_;
        return true;
    }

    std::int32_t Result() const { return static_cast<std::int32_t>(h1_ + h2_ * kMix); }

private:
    std::uint32_t h1_ = kSeed;
    std::uint32_t h2_ = kSeed;
    bool second_ = false;  // the next unit goes to h2
    bool ended_ = false;
};

// Decodes one code point starting at text[i]; advances i. Returns U+FFFD for a malformed
// sequence (consuming one byte), including overlong forms, surrogates and values past U+10FFFF.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    struct Form {
        unsigned char mask;     // lead bits that mark the form
        unsigned char pattern;
        int length;             // bytes including the lead
        char32_t minimum;       // smallest code point this form may carry (no overlong forms)
    };
    static constexpr Form kForms[] = {
        {0xE0, 0xC0, 2, 0x80},
        {0xF0, 0xE0, 3, 0x800},
        {0xF8, 0xF0, 4, 0x10000},
    };
    const Form* form = nullptr;
    for (const Form& candidate : kForms) {
        if ((lead & candidate.mask) == candidate.pattern) {
            form = &candidate;
            break;
        }
    }
    if (form == nullptr) {
        ++i;
        return kReplacement;
    }
    const int length = form->length;
    const char32_t minimum = form->minimum;
    char32_t cp = lead & static_cast<unsigned char>(~form->mask);
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

}  // namespace

std::int32_t StringHash::Compute(std::u16string_view text) {
    Hasher hasher;
    for (char16_t unit : text) {
        if (!hasher.Add(unit)) break;
    }
    return hasher.Result();
}

std::int32_t StringHash::Compute(std::string_view utf8) {
    Hasher hasher;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x10000) {
            if (!hasher.Add(static_cast<char16_t>(cp))) break;
        } else {
            const char32_t v = cp - 0x10000;
            if (!hasher.Add(static_cast<char16_t>(0xD800 + (v >> 10)))) break;
            if (!hasher.Add(static_cast<char16_t>(0xDC00 + (v & 0x3FF)))) break;
        }
    }
    return hasher.Result();
}

}  // namespace velmora
