/*
 * Finds installed font files through fontconfig: a face by family and style, any face carrying one
 * character, and the sorted list of families. Each entry point first makes sure fontconfig is
 * initialised. It then builds a pattern with the wanted weight and slant, lets fontconfig complete
 * it, takes the best match and checks that the match really fits. Patterns live in unique_ptrs
 * that destroy them when they leave scope.
 */
#include "text/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <set>

#include "core/Error.h"

namespace dotsmith {

namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

std::once_flag fontconfigReady;

void InitFontconfig() {
    // When FcInit fails the lambda throws, and std::call_once then leaves the flag unset, so a
    // later call tries again.
    std::call_once(fontconfigReady, [] {
        if (!FcInit()) throw Error("The system's fonts cannot be read (fontconfig does not start).");
    });
}

std::string Lower(std::string text) {
    // The cast to unsigned char keeps bytes above 127 out of the negative values that std::tolower
    // must not receive.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

Pattern StylePattern(bool bold, bool italic) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    return pattern;
}

// The best match of the pattern, or none.
Pattern Match(FcPattern* pattern) {
    // Both substitutions fill in configured and default values the pattern leaves open before
    // FcFontMatch ranks the installed fonts against it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern, &result));
}

FontFile FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
    // A face without an index entry keeps index 0.
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
}

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (Lower(reinterpret_cast<const char*>(name)) == Lower(family)) return true;
    }
    return false;
}

// Families whose name holds one of the words asked for, or every family.
std::string CloseFamilies(const std::string& family) {
    const std::vector<std::string> all = FontFamilies();
    std::vector<std::string> close;
    std::string word;
    // The appended space flushes the last word; runs of spaces give empty words, which match
    // nothing. Example: "deja sans" first collects every family containing "deja", then adds those
    // containing "sans" that are not yet named.
    for (const char c : Lower(family) + ' ') {
        if (c != ' ') {
            word += c;
            continue;
        }
        for (const std::string& name : all) {
            if (!word.empty() && Lower(name).find(word) != std::string::npos &&
                std::find(close.begin(), close.end(), name) == close.end()) {
                close.push_back(name);
            }
        }
        word.clear();
    }
    // When no word matches, the start of the full sorted list is offered instead. At most twelve
    // names are shown, with ", ..." when there are more.
    if (close.empty()) close = all;
    constexpr size_t kNamed = 12;
    std::string named;
    for (size_t i = 0; i < std::min(close.size(), kNamed); ++i) named += (i ? ", " : "") + close[i];
    if (close.size() > kNamed) named += ", ...";
    return named;
}

}  // namespace

FontFile FindFont(const std::string& family, bool bold, bool italic) {
    InitFontconfig();
    Pattern pattern = StylePattern(bold, italic);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    const Pattern font = Match(pattern.get());
    // The best match can belong to another family, so a result whose family names do not include
    // the requested one, compared case-insensitively, counts as no font.
    if (!font || !HasFamily(font.get(), family)) {
        throw Error("There is no font named \"" + family + "\". Fonts that match: " + CloseFamilies(family) + ".");
    }
    return FileOf(font.get());
}

FontFile FindFontFor(char32_t character, bool bold, bool italic) {
    InitFontconfig();
    Pattern pattern = StylePattern(bold, italic);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, FcChar32(character));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    // Scalable, non-colour faces are asked for. The match is then checked for the character
    // itself, and an empty FontFile tells the caller that no face has it.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
    const Pattern font = Match(pattern.get());
    FcCharSet* has = nullptr;
    if (!font || FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, FcChar32(character))) {
        return {};
    }
    return FileOf(font.get());
}

std::vector<std::string> FontFamilies() {
    InitFontconfig();
    Pattern pattern(FcPatternCreate());
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern.get(), wanted);
    FcObjectSetDestroy(wanted);
    // The set sorts the names and removes duplicates, since many faces share one family; only each
    // face's first family name is collected.
    std::set<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) families.insert(reinterpret_cast<const char*>(name));
    }
    if (fonts) FcFontSetDestroy(fonts);
    return {families.begin(), families.end()};
}

}  // namespace dotsmith
