/*
 * Runs gesture scripts against a canvas. RunReplayScript splits each line into words, looks the
 * first word up in the command table and passes the rest to that command through a WordReader,
 * which takes numbers, colours and choices from the front. Commands turn words into canvas calls:
 * setting properties, setting the pen and brush, or sending pointer events that carry a pressure
 * and a modifier state. A parse or range failure inside a command is thrown as a ScriptError and
 * thrown again, with its line number, as an Error. The airbrush clock is held for the whole run,
 * so time moves only through wait commands.
 */
#include "canvas/Replay.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "canvas/CanvasProperties.h"
#include "core/ColourText.h"
#include "core/Error.h"
#include "core/Numbers.h"
#include "core/Random.h"

namespace dotsmith {

void SetUpStartingPainting(TkryDrawImage& canvas) {
    canvas.SetPicture(Bitmap(250, 250));
    // The colour must be set after the style, because Surface::SetBrushColor turns a clear brush
    // solid; swapping these two lines would leave the brush clear.
    canvas.Canvas().SetBrushStyle(BrushStyle::Clear);
    canvas.Canvas().SetBrushColor(kWhite);
    canvas.Shape = "freehand";
    // Clearing the modified flag and taking the dirty rectangle, whose result is dropped, mean the
    // setup itself leaves behind neither an edit mark nor a dirty area.
    canvas.Picture().SetModified(false);
    canvas.Picture().TakeDirtyRect();
}

namespace {

using Words = std::vector<std::string>;

// Ten times the widest pen the window offers: the shaded figures draw a
// stroke for every three pixels of width.
constexpr int kMaxPenWidth = 1000;
// Pointer positions are held as far out as figure coordinates go; past that
// the figures' arithmetic would overflow.
constexpr int kCoordinateLimit = 1 << 29;
// Far more moves than a drag across the widest painting has pixels to visit.
constexpr int kMaxDragSteps = 1 << 20;

// Thrown by parsing and bounds checks inside a command; RunReplayScript turns it into an Error
// prefixed with the line number.
struct ScriptError {
    std::string message;
};

// A command's words after its name, taken from the front.
class WordReader {
public:
    // Holds a reference, so the word list must outlive the reader; RunReplayScript keeps it in a
    // local for the whole command.
    explicit WordReader(const Words& words) : words_(words) {}
    bool AtEnd() const { return next_ >= words_.size(); }
    // Valid only when AtEnd is false; every caller checks AtEnd first.
    const std::string& Peek() const { return words_[next_]; }
    std::string Take() {
        // Every taker goes through here, so a command that runs out of words fails with "missing
        // argument" instead of reading past the end.
        if (AtEnd()) throw ScriptError{"missing argument"};
        return words_[next_++];
    }
    // Values out of range are pulled in, not rejected: 600000000 becomes 536870912, which is 2^29.
    int TakeCoordinate() { return ClampRange(TakeInt(), -kCoordinateLimit, kCoordinateLimit); }
    int TakeInt() {
        const std::string word = Take();
        int value = 0;
        // std::from_chars takes no leading '+' and reports a value too big for int as an error, so
        // "+5" and 99999999999 both fail.
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // Checking end rejects trailing text: "12px" parses 12 but stops at 'p', so it fails, and
        // "0x10" stops at 'x'.
        if (ec != std::errc() || end != word.data() + word.size()) {
            throw ScriptError{"\"" + word + "\" is not a whole number"};
        }
        return value;
    }
    Colour TakeColour() {
        const std::string word = Take();
        const std::optional<Colour> colour = ParseColour(word);
        if (!colour) throw ScriptError{"\"" + word + "\" is not a colour 0xBBGGRR"};
        return *colour;
    }

private:
    const Words& words_;
    size_t next_ = 0;
};

template <typename T>
T TakeChoice(WordReader& in, const std::map<std::string, T>& choices) {
    const std::string word = in.Take();
    const auto it = choices.find(word);
    if (it == choices.end()) throw ScriptError{"unknown value \"" + word + "\""};
    return it->second;
}

// The pen and brush tables are separate, so "solid" and "clear" name a pen style after pen style
// and a brush style after brush style.
const std::map<std::string, PenStyle> kPenStyles = {
    {"solid", PenStyle::Solid}, {"dash", PenStyle::Dash},     {"dot", PenStyle::Dot},
    {"dashdot", PenStyle::DashDot}, {"dashdotdot", PenStyle::DashDotDot},
    {"clear", PenStyle::Clear}, {"insideframe", PenStyle::InsideFrame}};
const std::map<std::string, PenMode> kPenModes = {
    {"copy", PenMode::Copy}, {"notxor", PenMode::NotXor}, {"masknotpen", PenMode::MaskNotPen}};
const std::map<std::string, BrushStyle> kBrushStyles = {
    {"solid", BrushStyle::Solid},         {"clear", BrushStyle::Clear},
    {"horizontal", BrushStyle::Horizontal}, {"vertical", BrushStyle::Vertical},
    {"fdiagonal", BrushStyle::FDiagonal}, {"bdiagonal", BrushStyle::BDiagonal},
    {"cross", BrushStyle::Cross},         {"diagcross", BrushStyle::DiagCross}};
const std::map<std::string, MouseButton> kButtons = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

// Trailing shift / ctrl / alt words.
ShiftState TakeModifiers(WordReader& in) {
    // Takes every remaining word, so modifiers must come last on a line. Repeating one does no
    // harm, and any other word, such as a misplaced pressure, throws.
    ShiftState shift;
    while (!in.AtEnd()) {
        const std::string word = in.Take();
        if (word == "shift") shift.shift = true;
        else if (word == "ctrl") shift.ctrl = true;
        else if (word == "alt") shift.alt = true;
        else throw ScriptError{"unknown modifier \"" + word + "\""};
    }
    return shift;
}

// Marks the given button as the only one held and clears the other button flags. A press and every
// drag move pass this, while a release passes the plain modifiers because the button is then up.
ShiftState Holding(ShiftState shift, MouseButton button) {
    shift.left = button == MouseButton::Left;
    shift.right = button == MouseButton::Right;
    shift.middle = button == MouseButton::Middle;
    return shift;
}

void NewPainting(TkryDrawImage& canvas, WordReader& in) {
    const int w = in.TakeInt();
    const int h = in.TakeInt();
    // Only the lower bound is checked here; any positive size reaches Bitmap.
    if (w <= 0 || h <= 0) throw ScriptError{"a painting needs a width and height above 0"};
    // As after File > New: a fresh picture, the drawing state carried over.
    const Pen pen = canvas.Canvas().GetPen();
    const Brush brush = canvas.Canvas().GetBrush();
    canvas.SetPicture(Bitmap(w, h));
    canvas.Canvas().SetPen(pen);
    canvas.Canvas().SetBrush(brush);
}

bool TakeBool(WordReader& in) {
    const std::string word = in.Take();
    // Only the lower-case words are accepted; "True" or "1" throw.
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError{"\"" + word + "\" is not true or false"};
}

int TakeBounded(WordReader& in, const std::string& name, int low, int high) {
    const int value = in.TakeInt();
    // Both bounds are inclusive; with "pen width", 0 and 1000, the value 1001 fails with "pen
    // width must be from 0 to 1000".
    if (value < low || value > high) {
        throw ScriptError{name + " must be from " + std::to_string(low) + " to " + std::to_string(high)};
    }
    return value;
}

uint32_t TakeSeed(WordReader& in) {
    const std::string word = in.Take();
    uint32_t value = 0;
    // Parsing straight into uint32_t rejects a minus sign and anything above 4294967295 instead of
    // wrapping.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw ScriptError{"\"" + word + "\" is not a seed from 0 to 4294967295"};
    }
    return value;
}

template <typename T, size_t N>
T TakePressureChoice(WordReader& in, const std::array<PressureChoice<T>, N>& choices, const char* what) {
    const std::string word = in.Take();
    for (const PressureChoice<T>& choice : choices) {
        if (word == choice.name) return choice.value;
    }
    std::string names;
    // On failure the error lists every accepted name, separated by commas in table order, so the
    // message always matches the table.
    for (const PressureChoice<T>& choice : choices) names += (names.empty() ? "" : ", ") + std::string(choice.name);
    throw ScriptError{"\"" + word + "\" is not " + what + " (" + names + ")"};
}

TAirBrushShape TakeAirBrushShape(WordReader& in) {
    const std::string word = in.Take();
    for (const AirBrushShapeName& shape : AirBrushShapes()) {
        if (word == shape.name) return shape.shape;
    }
    throw ScriptError{"\"" + word + "\" is not an airbrush shape (absRound ... absSpray)"};
}

// Through the airbrush's own setters, which ignore a size or intensity out
// of their ranges as the component does.
bool SetAirBrushProperty(TAirBrush& airBrush, const std::string& name, WordReader& in) {
    // A name it does not know returns false without taking a word, so SetProperty can try its
    // other names with the value still unread.
    if (name == "AirBrush.Size") airBrush.SetSize(in.TakeInt());
    else if (name == "AirBrush.Color") airBrush.SetColor(in.TakeColour());
    else if (name == "AirBrush.Intensity") airBrush.SetIntensity(in.TakeInt());
    else if (name == "AirBrush.Shape") airBrush.SetShape(TakeAirBrushShape(in));
    else if (name == "AirBrush.Interval") airBrush.SetInterval(in.TakeInt());
    else return false;
    return true;
}

void SetProperty(TkryDrawImage& canvas, WordReader& in) {
    const std::string name = in.Take();
    // The airbrush names are tried first, then starpoints, then the bounded count table, then the
    // remaining names; an unknown name throws only after all of them miss.
    if (SetAirBrushProperty(canvas.AirBrush, name, in)) return;
    // The star holds starpoints to its own range, so a script may give any.
    if (name == "starpoints") {
        canvas.starpoints = in.TakeInt();
        return;
    }
    for (const CountProperty& p : CountProperties()) {
        if (name == p.name) {
            // Each table entry points to the canvas field it sets and carries its inclusive
            // bounds, so adding a bounded count needs only a new row.
            canvas.*p.field = TakeBounded(in, name, p.low, p.high);
            return;
        }
    }
    // Shape may be given without a value, which sets it to the empty string.
    if (name == "Shape") canvas.Shape = in.AtEnd() ? std::string() : in.Take();
    else if (name == "polygonchecked") canvas.polygonchecked = TakeBool(in);
    else if (name == "FillEveryMatch") canvas.FillEveryMatch = TakeBool(in);
    else if (name == "PressureUse") canvas.PenPressureUse = TakePressureChoice(in, PressureUses(), "a pressure use");
    else if (name == "PressureCurve") canvas.PenPressureCurve = TakePressureChoice(in, PressureCurves(), "a pressure curve");
    else if (name == "seed") SetRandomSeed(TakeSeed(in));
    else throw ScriptError{"unknown property \"" + name + "\""};
}

void SetPen(Surface& s, WordReader& in) {
    // Options may come in any order and may repeat, with later ones applied over earlier ones; a
    // bare "pen" changes nothing.
    while (!in.AtEnd()) {
        const std::string option = in.Take();
        if (option == "color") s.SetPenColor(in.TakeColour());
        else if (option == "width") s.SetPenWidth(TakeBounded(in, "pen width", 0, kMaxPenWidth));
        else if (option == "style") s.SetPenStyle(TakeChoice(in, kPenStyles));
        else if (option == "mode") s.SetPenMode(TakeChoice(in, kPenModes));
        else throw ScriptError{"unknown pen option \"" + option + "\""};
    }
}

void SetBrush(Surface& s, WordReader& in) {
    while (!in.AtEnd()) {
        const std::string option = in.Take();
        if (option == "color") s.SetBrushColor(in.TakeColour());
        else if (option == "style") s.SetBrushStyle(TakeChoice(in, kBrushStyles));
        else throw ScriptError{"unknown brush option \"" + option + "\""};
    }
}

// "pressure P" after a position: a tablet pen's, 0 to 1; without it the
// event is a mouse's, which has none.
std::optional<double> TakePressure(WordReader& in) {
    // Pressure is recognised only straight after the position; placed after a modifier, it is
    // rejected by TakeModifiers.
    if (in.AtEnd() || in.Peek() != "pressure") return std::nullopt;
    in.Take();
    const std::string word = in.Take();
    double value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The negated range test also throws for "nan", which std::from_chars accepts but which fails
    // every comparison; "inf" fails the upper bound, while "0.5" and "1e-1" pass.
    if (ec != std::errc() || end != word.data() + word.size() || !(value >= 0 && value <= 1)) {
        throw ScriptError{"pressure must be a number from 0 to 1"};
    }
    return value;
}

void PointerButton(TkryDrawImage& canvas, WordReader& in, bool down) {
    const MouseButton button = TakeChoice(in, kButtons);
    const int x = in.TakeCoordinate();
    const int y = in.TakeCoordinate();
    // Assigned on every event, so an event without a pressure clears the previous one instead of
    // keeping a tablet pen's value; it is set before the handler runs, so the handler sees it.
    canvas.Pressure = TakePressure(in);
    const ShiftState shift = TakeModifiers(in);
    if (down) canvas.MouseDown(button, Holding(shift, button), x, y);
    else canvas.MouseUp(button, shift, x, y);
}

void PointerMove(TkryDrawImage& canvas, WordReader& in) {
    const int x = in.TakeCoordinate();
    const int y = in.TakeCoordinate();
    canvas.Pressure = TakePressure(in);
    canvas.MouseMove(TakeModifiers(in), x, y);
}

void Drag(TkryDrawImage& canvas, WordReader& in) {
    const int x1 = in.TakeCoordinate(), y1 = in.TakeCoordinate();
    const int x2 = in.TakeCoordinate(), y2 = in.TakeCoordinate();
    int steps = 8;
    // The default is 8 steps; "steps N" must come before the modifiers, since TakeModifiers takes
    // the rest of the line.
    if (!in.AtEnd() && in.Peek() == "steps") {
        in.Take();
        steps = TakeBounded(in, "steps", 1, kMaxDragSteps);
    }
    const ShiftState shift = TakeModifiers(in);
    const ShiftState held = Holding(shift, MouseButton::Left);
    // A drag is always a mouse gesture, so any pressure left by an earlier event is dropped.
    canvas.Pressure.reset();
    canvas.MouseDown(MouseButton::Left, held, x1, y1);
    // Moves run for t = i/steps from 1/steps to 1, so the start point gets no move and the last
    // move lands exactly on the end. For example, 0 to 10 in 4 steps moves to 2 (2.5 rounded to
    // even), 5, 8 (7.5 rounded to even) and 10.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        canvas.MouseMove(held, RoundHalfEven(x1 + (x2 - x1) * t), RoundHalfEven(y1 + (y2 - y1) * t));
    }
    // The release passes the plain modifiers, with no button flag held.
    canvas.MouseUp(MouseButton::Left, shift, x2, y2);
}

void Wait(TkryDrawImage& canvas, WordReader& in) {
    const int ms = in.TakeInt();
    if (ms < 0) throw ScriptError{"wait needs 0 or more milliseconds"};
    // During a script this is the only thing that moves the airbrush clock, since RunReplayScript
    // holds it.
    canvas.AirBrush.AdvanceClock(ms);
}

using Command = std::function<void(TkryDrawImage&, WordReader&)>;

const std::map<std::string, Command>& Commands() {
    // Built once, on the first call; the pen and brush entries work on the canvas's Surface, not
    // on the canvas itself.
    static const std::map<std::string, Command> commands = {
        {"new", NewPainting},
        {"set", SetProperty},
        {"pen", [](TkryDrawImage& c, WordReader& in) { SetPen(c.Canvas(), in); }},
        {"brush", [](TkryDrawImage& c, WordReader& in) { SetBrush(c.Canvas(), in); }},
        {"down", [](TkryDrawImage& c, WordReader& in) { PointerButton(c, in, true); }},
        {"up", [](TkryDrawImage& c, WordReader& in) { PointerButton(c, in, false); }},
        {"move", PointerMove},
        {"drag", Drag},
        {"wait", Wait},
    };
    return commands;
}

Words SplitWords(const std::string& line) {
    // Everything from the first '#' on is dropped, even inside a word. With no '#', find gives
    // npos and substr keeps the whole line, which is then split on any whitespace.
    std::istringstream in(line.substr(0, line.find('#')));
    Words words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

void RunReplayScript(TkryDrawImage& canvas, std::istream& script) {
    // A script runs faster than a hand moves: only its waits pass time.
    canvas.AirBrush.HoldClock();
    int lineNumber = 0;
    for (std::string line; std::getline(script, line);) {
        // Counted before blank lines are skipped, so reported numbers match the script's own
        // lines, starting at 1.
        ++lineNumber;
        const Words words = SplitWords(line);
        if (words.empty()) continue;
        try {
            const auto it = Commands().find(words[0]);
            if (it == Commands().end()) throw ScriptError{"unknown command \"" + words[0] + "\""};
            Words rest(words.begin() + 1, words.end());
            WordReader in(rest);
            it->second(canvas, in);
            // Every command must take all its words; leftovers are reported by the first unread
            // one.
            if (!in.AtEnd()) throw ScriptError{"unexpected \"" + in.Peek() + "\""};
        } catch (const ScriptError& e) {
            throw Error("line " + std::to_string(lineNumber) + ": " + e.message);
        } catch (const Error& e) {
            throw Error("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
}

}  // namespace dotsmith
