/*
 * Drives selecting and floating pixels from the menus, the keyboard and the clipboard. The
 * constructor places the selection options in the tool options window and creates SelectionTools.
 * ChooseTool hands the pointer to those tools and turns on the selection keys;
 * LeaveSelectionTools, run when a painting tool is chosen, commits any floating pixels and undoes
 * both. Every command that changes the picture or the selection first commits the pending edit, so
 * floating pixels land in the picture before the change. Recorded steps then go through
 * PaintingOwner::Refresh under the command's step name. Floating pixels keep a coverage beside
 * their colours, and flips and turns move both together.
 */
#include "app/commands/SelectCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputDialog>
#include <QMenu>

#include "app/MainForm.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "canvas/CanvasWidget.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "common/CommandGuard.h"
#include "selection/MaskFilters.h"
#include "selection/SelectionEdits.h"
#include "selection/SelectionOptions.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {

namespace {

// Their keys keep clear of the tool box's letters (R, E, L, ...).
struct ToolEntry {
    SelectionTool tool;
    const char* caption;
    const char* objectName;
    const char* key;
};

// Entry i drives toolActions_[i], so ChooseTool and LeaveSelectionTools check and uncheck actions
// by this order.
constexpr std::array<ToolEntry, 4> kToolEntries{{
    {SelectionTool::Rectangle, "Rectangle Select", "Tool_Rectangle Select", "M"},
    {SelectionTool::Ellipse, "Ellipse Select", "Tool_Ellipse Select", "Shift+M"},
    {SelectionTool::Free, "Free Select", "Tool_Free Select", "F"},
    {SelectionTool::Wand, "Magic Wand", "Tool_Magic Wand", "W"},
}};

// The coverage of a picture from the clipboard: its alpha, or whole.
std::vector<uint8_t> CoverageOf(const QImage& image) {
    // Starts fully covered (255), which is the answer for a picture without alpha.
    std::vector<uint8_t> coverage(size_t(image.width()) * size_t(image.height()), 255);
    if (!image.hasAlphaChannel()) return coverage;
    // The conversion gives 32-bit rows that can be read as QRgb, and since ARGB32 is not
    // premultiplied, qAlpha is the plain alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) coverage[size_t(y) * size_t(argb.width()) + size_t(x)] = uint8_t(qAlpha(row[x]));
    }
    return coverage;
}

// A coverage as a grey picture and back, so that the picture commands can flip and turn it.
Bitmap GreyOf(const CoveredPixels& pixels) {
    Bitmap grey = Bitmap::Unfilled(pixels.area.Width(), pixels.area.Height());
    for (int y = 0; y < grey.Height(); ++y) {
        uint8_t* row = grey.RawScanLine(y);
        // All three bytes of each pixel get the coverage, so the grey survives whichever channel a
        // flip or turn is read from.
        for (int x = 0; x < grey.Width(); ++x) std::fill_n(row + size_t(x) * 3, 3, pixels.CoverageAt(x, y));
    }
    return grey;
}

std::vector<uint8_t> CoverageOf(const Bitmap& grey) {
    std::vector<uint8_t> coverage;
    coverage.reserve(size_t(grey.Width()) * size_t(grey.Height()));
    for (int y = 0; y < grey.Height(); ++y) {
        // Reads the first of each pixel's three bytes, the ones GreyOf set equal.
        for (int x = 0; x < grey.Width(); ++x) coverage.push_back(grey.ScanLine(y)[size_t(x) * 3]);
    }
    return coverage;
}

}  // namespace

SelectCommands::SelectCommands(TMainForm& window) : CommandFamily(&window), window_(window) {
    options_ = new SelectionOptions;
    window.Windows().ToolOptions().AddSection(tr("Selection tools"), options_);
    // The colour is read when the tools ask for it, so a later change of background colour is
    // used.
    tools_ = std::make_unique<SelectionTools>(window.Owner(), *options_, [&window] { return window.BackgroundColour(); }, this);
    // Choosing any painting tool hands the pointer away from the selection tools.
    connect(&window.ToolMenu(), &ToolCommands::paintingToolChosen, this, &SelectCommands::LeaveSelectionTools);
    // A change of size drops the selection; its outline follows.
    connect(&window.Owner(), &PaintingOwner::stepsChanged, this, [this] {
        // Only when an outline is still drawn but the document lost its selection does the outline
        // need redrawing.
        if (!tools_->Outline().Edges().empty() && !HasSelection()) tools_->ShowSelection();
    });
    AddKeys();
}

SelectCommands::~SelectCommands() {
    // The view would otherwise keep a pointer to tools_, which is destroyed with this object.
    window_.PaintingView().SetPointerTool(nullptr);
}

std::vector<MenuCommand> SelectCommands::MenuCommands() {
    // Wraps a member function into a callable with no arguments for the menu table.
    const auto run = [this](void (SelectCommands::*command)()) { return [this, command] { (this->*command)(); }; };
    return {
        {MenuName::Select, 10, "&All", "SelectAll", run(&SelectCommands::SelectAll), {}, {QKeySequence::SelectAll}},
        {MenuName::Select, 20, "&None", "SelectNone", run(&SelectCommands::SelectNone), {}, {QKeySequence("Ctrl+Shift+A")}},
        {MenuName::Select, 30, "&Invert", "SelectInvert", run(&SelectCommands::InvertSelection), {}, {QKeySequence("Ctrl+I")}},
        {MenuName::Select, 40, "-"},
        {MenuName::Select, 50, "&Crop to Selection", "SelectCrop", run(&SelectCommands::CropToSelection), {},
         {QKeySequence("Ctrl+Shift+X")}},
        {MenuName::Select, 60, "A&utocrop", "SelectAutocrop", run(&SelectCommands::Autocrop)},
        {MenuName::Select, 70, "-"},
        {MenuName::Select, 80, "&Delete", "SelectDelete", run(&SelectCommands::DeleteSelection), {}, {QKeySequence::Delete}},
        {MenuName::Select, 90, "&Fill with Foreground Colour", "SelectFill", run(&SelectCommands::FillSelection)},
        {MenuName::Select, 100, "-"},
        {MenuName::Select, 110, "&Grow...", "SelectGrow", run(&SelectCommands::GrowSelection)},
        {MenuName::Select, 120, "&Shrink...", "SelectShrink", run(&SelectCommands::ShrinkSelection)},
        {MenuName::Select, 130, "F&eather...", "SelectFeather", run(&SelectCommands::FeatherSelection)},
        {MenuName::Tools, 5, nullptr, nullptr, {}, {}, {}, false, [this](QMenu& menu) { FillToolEntries(menu); }},
    };
}

void SelectCommands::FillToolEntries(QMenu& menu) {
    for (size_t i = 0; i < kToolEntries.size(); ++i) {
        const ToolEntry& entry = kToolEntries[i];
        QAction* action = menu.addAction(tr(entry.caption));
        action->setObjectName(entry.objectName);
        action->setCheckable(true);
        action->setShortcut(QKeySequence(entry.key));
        // The tool is copied into the lambda, since entry is a reference into the loop's table.
        connect(action, &QAction::triggered, this, [this, tool = entry.tool] { ChooseTool(tool); });
        toolActions_[i] = action;
    }
    menu.addSeparator();
}

// Keys that work on the selection while a selection tool is in use; at other
// times they are the work area's (the arrows scroll it).
void SelectCommands::AddKeys() {
    // Each action starts disabled so that, until a selection tool is chosen, these keys go to the
    // work area; RunGuarded wraps every run.
    const auto add = [this](QList<QKeySequence> keys, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, run] { RunGuarded(&window_, run); });
        window_.addAction(action);
        keys_.push_back(action);
    };
    add({Qt::Key_Return, Qt::Key_Enter}, [this] { tools_->Finish(); });
    add({Qt::Key_Escape}, [this] { tools_->Abandon(); });
    for (const auto& [key, dx, dy] : {std::tuple{Qt::Key_Left, -1, 0}, std::tuple{Qt::Key_Right, 1, 0},
                                      std::tuple{Qt::Key_Up, 0, -1}, std::tuple{Qt::Key_Down, 0, 1}}) {
        // Structured bindings cannot be captured directly before C++20, hence the copies; Shift
        // moves ten pixels, so Shift+Left nudges by (-10, 0).
        add({QKeySequence(key)}, [this, dx = dx, dy = dy] { tools_->Nudge(dx, dy); });
        add({QKeySequence(Qt::SHIFT | key)}, [this, dx = dx, dy = dy] { tools_->Nudge(10 * dx, 10 * dy); });
    }
}

void SelectCommands::ChooseTool(SelectionTool tool) {
    window_.ToolMenu().LeaveOtherTools();
    // The empty value unchecks the painting tools in the Tools menu.
    window_.ToolMenu().CheckToolInMenu({});
    for (size_t i = 0; i < kToolEntries.size(); ++i) {
        // The actions are null until the Tools menu has been filled.
        if (toolActions_[i]) toolActions_[i]->setChecked(kToolEntries[i].tool == tool);
    }
    tools_->Choose(tool);
    window_.PaintingView().SetPointerTool(tools_.get());
    for (QAction* key : keys_) key->setEnabled(true);
}

// Another tool commits the floating pixels and takes the pointer back.
void SelectCommands::LeaveSelectionTools() {
    // Does nothing unless the selection tools hold the pointer, so choosing between painting tools
    // leaves all this alone.
    if (window_.PaintingView().PointerTool() != tools_.get()) return;
    // Committing before Abandon keeps the floating pixels in the picture instead of dropping them.
    window_.Owner().CommitPendingEdit();
    tools_->Abandon();
    window_.PaintingView().SetPointerTool(nullptr);
    for (QAction* action : toolActions_) {
        if (action) action->setChecked(false);
    }
    for (QAction* key : keys_) key->setEnabled(false);
}

bool SelectCommands::HasSelection() const { return window_.Owner().Document().HasSelection(); }
bool SelectCommands::Floating() const { return tools_->Floating().Active(); }

void SelectCommands::ChangeSelection(const std::function<void(SelectionMask&)>& edit) {
    window_.Owner().CommitPendingEdit();
    PaintingDocument& document = window_.Owner().Document();
    const Bitmap& picture = document.Picture();
    // Without a selection the edit starts from a new mask the size of the picture.
    SelectionMask mask = document.HasSelection() ? document.Selection() : SelectionMask(picture.Width(), picture.Height());
    edit(mask);
    document.Select(std::move(mask));
    tools_->ShowSelection();
}

void SelectCommands::SelectAll() {
    ChangeSelection([this](SelectionMask& mask) { mask = SelectionMask::All(mask.Width(), mask.Height()); });
}

void SelectCommands::SelectNone() {
    ChangeSelection([](SelectionMask& mask) { mask.Clear(); });
}

void SelectCommands::InvertSelection() {
    ChangeSelection([](SelectionMask& mask) { mask.Invert(); });
}

namespace {

int AskPixels(QWidget* parent, const QString& title) {
    bool ok = false;
    // Asks for 1 to 500 pixels, starting at 1; a cancel returns 0, which the callers' if takes as
    // no change.
    const int pixels = QInputDialog::getInt(parent, title, QObject::tr("Pixels:"), 1, 1, 500, 1, &ok);
    return ok ? pixels : 0;
}

}  // namespace

void SelectCommands::GrowSelection() {
    if (const int pixels = AskPixels(&window_, tr("Grow Selection"))) {
        // The dotsmith:: qualifier reaches the free function, which the member of the same name
        // would otherwise hide.
        ChangeSelection([pixels](SelectionMask& mask) { dotsmith::GrowSelection(mask, pixels); });
    }
}

void SelectCommands::ShrinkSelection() {
    if (const int pixels = AskPixels(&window_, tr("Shrink Selection"))) {
        ChangeSelection([pixels](SelectionMask& mask) { dotsmith::ShrinkSelection(mask, pixels); });
    }
}

void SelectCommands::FeatherSelection() {
    if (const int pixels = AskPixels(&window_, tr("Feather Selection"))) {
        ChangeSelection([pixels](SelectionMask& mask) { dotsmith::FeatherSelection(mask, pixels); });
    }
}

void SelectCommands::CropToSelection() {
    window_.Owner().CommitPendingEdit();
    if (!HasSelection()) return;
    // Crops to the selection's bounding box, not its exact shape.
    CropPicture(window_.Painting().Picture(), window_.Owner().Document().Selection().Bounds());
    window_.Owner().Refresh(window_.CommandStepName("SelectCrop"));
    tools_->ShowSelection();
}

void SelectCommands::Autocrop() {
    window_.Owner().CommitPendingEdit();
    Bitmap& picture = window_.Painting().Picture();
    const Rect area = AutocropArea(picture, std::nullopt, 0);
    // When the area found is the whole picture there is nothing to crop, and no step is recorded.
    if (area == picture.Bounds()) return;
    CropPicture(picture, area);
    window_.Owner().Refresh(window_.CommandStepName("SelectAutocrop"));
    tools_->ShowSelection();
}

void SelectCommands::DeleteSelection() {
    window_.Owner().CommitPendingEdit();
    if (!HasSelection()) return;
    // Deleting paints the selected pixels in the background colour.
    dotsmith::FillSelection(window_.Painting().Picture(), window_.Owner().Document().Selection(), window_.BackgroundColour());
    window_.Owner().Refresh(window_.CommandStepName("SelectDelete"));
}

void SelectCommands::FillSelection() {
    window_.Owner().CommitPendingEdit();
    if (!HasSelection()) return;
    dotsmith::FillSelection(window_.Painting().Picture(), window_.Owner().Document().Selection(), window_.ForegroundColour());
    window_.Owner().Refresh(window_.CommandStepName("SelectFill"));
}

void SelectCommands::CopySelection() {
    window_.Owner().CommitPendingEdit();
    const CoveredPixels lifted = LiftSelection(window_.Painting().Picture(), window_.Owner().Document().Selection());
    const QImage pixels = ImageView(lifted.pixels);
    // Copies each colour as it is and takes alpha from the coverage: coverage 0 is fully
    // transparent, 128 about half, 255 opaque.
    QImage image(pixels.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = pixels.pixel(x, y);
            row[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), lifted.CoverageAt(x, y));
        }
    }
    QApplication::clipboard()->setImage(image);
}

void SelectCommands::CutSelection() {
    // CopySelection has already committed the pending edit, so the fill acts on the committed
    // picture.
    CopySelection();
    dotsmith::FillSelection(window_.Painting().Picture(), window_.Owner().Document().Selection(), window_.BackgroundColour());
    window_.Owner().Refresh(window_.CommandStepName("EditCut"));
}

void SelectCommands::PasteFloating(const Bitmap& picture, const QImage& image) {
    // With no pointer tool, the last chosen selection tool takes the pointer so the pasted pixels
    // can be moved.
    if (!window_.PaintingView().PointerTool()) ChooseTool(tools_->Chosen());
    // The image's alpha belongs to the picture only when both have the same size: a 40 by 30
    // picture from a 40 by 30 image uses its alpha, any other size is fully covered.
    const bool sameImage = image.width() == picture.Width() && image.height() == picture.Height();
    const std::vector<uint8_t> coverage =
        sameImage ? CoverageOf(image) : std::vector<uint8_t>(size_t(picture.Width()) * size_t(picture.Height()), 255);
    tools_->FloatPasted(picture, coverage, window_.CommandStepName("EditPaste"));
}

void SelectCommands::ResizeFloating(int width, int height) {
    FloatingSelection& floating = tools_->Floating();
    // Only the size changes; the left and top stay, so the floating pixels grow or shrink from
    // their top-left corner.
    FloatPlacement placement = floating.Placement();
    placement.width = width;
    placement.height = height;
    floating.Place(placement);
    tools_->FloatingChanged();
}

void SelectCommands::FlipOrRotateFloating(const std::string& operation) {
    FloatingSelection& floating = tools_->Floating();
    const CoveredPixels& lifted = floating.Lifted();
    const TkryPaintFX& paintFX = window_.Painting().PaintFX;
    CoveredPixels turned;
    turned.pixels = FlippedOrRotated(paintFX, lifted.pixels, operation);
    // Turning the coverage by the same operation as the pixels keeps each coverage value with its
    // pixel.
    turned.coverage = CoverageOf(FlippedOrRotated(paintFX, GreyOf(lifted), operation));
    // The lifted area keeps its top-left corner and takes the turned size.
    turned.area = {lifted.area.left, lifted.area.top, lifted.area.left + turned.pixels.Width(),
                   lifted.area.top + turned.pixels.Height()};
    FloatPlacement placement = floating.Placement();
    // A change of width marks a quarter turn; a square box keeps its width and needs no change of
    // placement.
    if (turned.pixels.Width() != lifted.pixels.Width()) {
        // A quarter turn: the box stands the other way about the same centre.
        const double centreX = placement.CentreX(), centreY = placement.CentreY();
        std::swap(placement.width, placement.height);
        // A box centred at (60, 40) that becomes 40 wide and 100 high gets left 40 and top -10.
        placement.left = std::round(centreX - placement.width / 2);
        placement.top = std::round(centreY - placement.height / 2);
    }
    floating.ReplaceLifted(std::move(turned), placement);
    tools_->FloatingChanged();
}

}  // namespace dotsmith::ui
