/*
 * Works out which words may follow what has been typed after the program name, for the shell's
 * completion. A command's usage lines are read into a UsageShape: its placeholders come from the
 * first line only and its options from all lines. Any options the command adds for the typed words
 * are appended to these. Completions walks the typed words, skipping each option together with its
 * value, to find an option still waiting for its value or the next placeholder. WordsFor then
 * expands that placeholder into names from the engine's tables or into a marker for the shell.
 */
#include "CliCompletion.h"

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CliHelp.h"
#include "adjust/Adjustments.h"
#include "backdrops/BackdropFormulas.h"
#include "core/ColourText.h"
#include "effects/EffectCommands.h"
#include "effects/Resample.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith::cli {

namespace {

// A command's words as its usage lines write them: the words it takes in
// order, and its options with the placeholder of their value (empty for a
// flag).
struct UsageShape {
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;

    // Returns null both for an unknown option and for a positional word; an empty string marks a
    // flag, which tells Completions that no value follows.
    const std::string* OptionValue(const std::string& option) const {
        for (const auto& [name, value] : options) {
            if (name == option) return &value;
        }
        return nullptr;
    }
};

std::string WithoutGrouping(std::string token) {
    std::erase_if(token, [](char c) { return c == '[' || c == ']' || c == '(' || c == ')'; });
    return token;
}

// Reads "name WORD [--option VALUE] (--a X | --flag) ...": words outside
// brackets and parentheses are the command's own, the rest are options.
void ReadUsageLine(const std::string& line, bool takeWords, UsageShape& shape) {
    std::istringstream stream(line);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;) tokens.push_back(token);
    // depth counts open brackets and parentheses across tokens, so that a word inside a group such
    // as "[--scale N]" is not taken for one of the command's own.
    int depth = 0;
    const auto enter = [&depth](const std::string& raw) {
        for (const char c : raw) depth += (c == '[' || c == '(') - (c == ']' || c == ')');
    };
    // Starts at 1 to skip the command's name, which opens each usage line.
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& raw = tokens[i];
        const std::string token = WithoutGrouping(raw);
        // Judged before enter, so that a token that opens a group, such as "[WORD", already counts
        // as inside it.
        const bool outside = depth == 0 && raw.front() != '[' && raw.front() != '(';
        enter(raw);
        if (token.starts_with("--")) {
            const bool closesGroup = raw.back() == ']' || raw.back() == ')';
            // The next token is the value unless it opens a group, is a "|" or is another option:
            // "[--width" "N]" gives the value "N", while "--flag)" closes its group and so is a
            // flag.
            const bool valueFollows = !closesGroup && i + 1 < tokens.size() &&
                                      std::string("[(|-").find(tokens[i + 1].front()) == std::string::npos;
            const std::string value = valueFollows ? WithoutGrouping(tokens[i + 1]) : "";
            // Passing the value through enter keeps depth right when the value closes the group,
            // as "N]" does.
            if (valueFollows) enter(tokens[++i]);
            // An option already read from an earlier line keeps its first placeholder.
            if (!shape.OptionValue(token)) shape.options.emplace_back(token, value);
        } else if (outside && takeWords && token != "|") {
            shape.words.push_back(token);
        }
    }
}

UsageShape ReadUsage(const CliCommand& command) {
    UsageShape shape;
    const std::vector<std::string> lines = UsageLines(command);
    for (size_t i = 0; i < lines.size(); ++i) ReadUsageLine(lines[i], i == 0, shape);
    return shape;
}

std::vector<std::string> SavableExtensions() {
    std::set<std::string> extensions;
    auto add = [&](const PictureFormat& format) {
        for (std::string_view extension : format.extensions) {
            if (CanSavePictureExtension(extension)) extensions.emplace(extension);
        }
    };
    for (const PictureFormat& format : PictureFormats()) add(format);
    // GifFormat()'s extensions are added as well; the set drops duplicates and sorts the result.
    add(GifFormat());
    return {extensions.begin(), extensions.end()};
}

// What may stand for a placeholder of the usage.
std::vector<std::string> WordsFor(const std::string& placeholder) {
    if (placeholder == "IN" || placeholder == "OUT" || placeholder == "SCRIPT" || placeholder == "FILE") {
        return {":files"};
    }
    if (placeholder == "DIR") return {":dirs"};
    if (placeholder == "EXT") return SavableExtensions();
    std::vector<std::string> words;
    if (placeholder == "ADJUSTMENT") {
        for (const Adjustment& adjustment : kAdjustments) words.emplace_back(adjustment.name);
    } else if (placeholder == "NAME") {
        for (const EffectCommand& effect : kEffectCommands) words.emplace_back(effect.treePath);
    } else if (placeholder == "KERNEL") {
        for (const KernelEntry& kernel : KernelTable) words.emplace_back(kernel.name);
    } else if (placeholder == "I") {
        for (const BackdropFormula& formula : kBackdropFormulas) words.emplace_back(formula.name);
    } else if (placeholder == "COLOUR") {
        for (const NamedColour& colour : ColourNames()) words.emplace_back(colour.name);
    } else if (placeholder.find('|') != std::string::npos) {
        std::istringstream choices(placeholder);
        for (std::string choice; std::getline(choices, choice, '|');) words.push_back(choice);
    }
    return words;
}

std::vector<std::string> Completions(const CliCommand& command, Args typed) {
    UsageShape shape = ReadUsage(command);
    if (command.moreOptions) {
        for (auto& option : command.moreOptions(typed)) shape.options.push_back(std::move(option));
    }
    size_t wordsTyped = 0;
    for (size_t i = 0; i < typed.size(); ++i) {
        const std::string* value = shape.OptionValue(typed[i]);
        if (!value) {
            ++wordsTyped;
        } else if (!value->empty() && ++i == typed.size()) {
            return WordsFor(*value);  // the option's value comes next
        }
    }
    std::vector<std::string> next;
    // Once every placeholder has been typed, a command that takes many pictures goes on offering
    // files; the options are offered in every case.
    if (wordsTyped < shape.words.size()) next = WordsFor(shape.words[wordsTyped]);
    else if (command.manyPictures) next = {":files"};
    for (const auto& option : shape.options) next.push_back(option.first);
    return next;
}

}  // namespace

void PrintCompletions(std::span<const CliCommand> commands, Args typed) {
    std::vector<std::string> next;
    if (typed.empty()) {
        for (const CliCommand& command : commands) next.emplace_back(command.name);
        next.insert(next.end(), {"--help", "--version"});
    }
    for (const CliCommand& command : commands) {
        // typed[0] is the command's name; when words are typed but none names a command, nothing
        // is printed.
        if (!typed.empty() && command.name == typed[0]) next = Completions(command, typed.subspan(1));
    }
    for (const std::string& word : next) std::printf("%s\n", word.c_str());
}

}  // namespace dotsmith::cli
