/*
 * Shows a colour map or a loaded palette as a picture and turns presses, drags and releases on it
 * into foreground and background colour picks. ColorMapView only forwards mouse events as signals.
 * TColorPicker keeps the shown Bitmap, which palette is shown (if any) and the pressed button, and
 * its selector lists the built-in maps, then the shelf's palettes, then two command entries. A
 * pick goes MDown, then MMove, which updates the main form's colours live, then MUp, which also
 * sets the canvas pen or brush. The command entries run a load or save dialog after putting the
 * selector back on what was shown.
 */
#include "toolwindows/ColorPicker.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QMouseEvent>
#include <QPixmap>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "common/BitmapImage.h"
#include "colormaps/ColorMaps.h"
#include "colormaps/PaletteSwatches.h"
#include "common/CommandGuard.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

// Only the button and position go out; MDown uses the button to decide which colour a drag picks.
void ColorMapView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button(), event->position().toPoint());
}
void ColorMapView::mouseMoveEvent(QMouseEvent* event) { emit moved(event->position().toPoint()); }
void ColorMapView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button(), event->position().toPoint());
}

namespace {

// Pairs a selector caption with the function that builds that map.
struct MapEntry {
    const char* name;
    Bitmap (*make)();
};
// Sorted by name, as the selector lists them.
const MapEntry kMaps[] = {
    {"Ambient", AmbientColorMap},
    {"Circular", CircularColorMap},
    {"Default", DefaultColorMap},
};
// Selector indices below this are maps; from here on come the palettes in the shelf's order, and
// after them the commands.
constexpr int kMapCount = int(std::size(kMaps));
// The selector's entries after the maps and palettes.
const char* const kLoadEntry = QT_TRANSLATE_NOOP("dotsmith::ui::TColorPicker", "Load Palette...");
const char* const kSaveEntry = QT_TRANSLATE_NOOP("dotsmith::ui::TColorPicker", "Save Palette...");
// Item data that marks the two command entries, so they are told apart from palette names with the
// same text.
constexpr const char* kCommandRole = "command";

}  // namespace

TColorPicker::TColorPicker(TMainForm& mainForm)
    : QWidget(&mainForm, kToolWindowFlags), mainForm_(mainForm) {
    setObjectName("ColorPicker");
    setFixedSize(167, 193);
    move(131, 135);

    chartPicker_ = new QComboBox(this);
    chartPicker_->setObjectName("ChartPicker");
    chartPicker_->setGeometry(8, 6, 153, chartPicker_->sizeHint().height());
    // Editable so a caption can be shown as edit text with no current index; NoInsert keeps typed
    // text from adding entries.
    chartPicker_->setEditable(true);
    chartPicker_->setInsertPolicy(QComboBox::NoInsert);
    for (const MapEntry& m : kMaps) chartPicker_->addItem(m.name);
    AddPaletteEntries();
    // No entry is current and shownIndex_ stays -1, so a command run before any choice puts the
    // selector back to no entry.
    chartPicker_->setCurrentIndex(-1);
    chartPicker_->setEditText("Default");
    shownText_ = "Default";

    cPicker_ = new ColorMapView(this);
    cPicker_->setObjectName("CPicker");
    cPicker_->move(7, 35);
    cPicker_->setCursor(Qt::CrossCursor);
    // The Default map is shown directly because the selector's signals are not connected yet.
    ShowMap(DefaultColorMap());

    connect(cPicker_, &ColorMapView::pressed, this, &TColorPicker::MDown);
    connect(cPicker_, &ColorMapView::moved, this, &TColorPicker::MMove);
    connect(cPicker_, &ColorMapView::released, this, &TColorPicker::MUp);
    connect(chartPicker_, &QComboBox::currentIndexChanged, this, &TColorPicker::ChangeColorMap);
    connect(chartPicker_, &QComboBox::editTextChanged, this, &TColorPicker::ChangeColorMap);
    // With tracking on, moves with no button pressed also reach MMove; pickButton_ is then
    // NoButton, so only UpdateProg runs.
    cPicker_->setMouseTracking(true);
    CUpdate();
}

// The palettes after the maps, then the commands.
void TColorPicker::AddPaletteEntries() {
    for (const Palette& palette : shelf_.Palettes()) chartPicker_->addItem(QString::fromStdString(palette.name));
    // Command entries carry kCommandRole as data; their text is translated, which is why
    // RanCommandEntry compares against tr() of the same source.
    for (const char* command : {kLoadEntry, kSaveEntry}) chartPicker_->addItem(tr(command), QString(kCommandRole));
}

void TColorPicker::ShowMap(const Bitmap& map, bool keyed) {
    map_ = map;
    QPixmap picture = QPixmap::fromImage(ImageView(map_));
    // Pixels of the bottom-left pixel's colour let the window show through.
    if (keyed) {
        const QColor key = ToQColor(map_.Pixel(0, map_.Height() - 1));
        // Every pixel matching the key colour, wherever it lies, becomes transparent.
        picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    }
    cPicker_->setPixmap(picture);
    cPicker_->resize(picture.size());
}

void TColorPicker::ShowPalette(size_t index) {
    // In the place of the map shown before it.
    const Palette& shown = shelf_.Palettes().at(index);
    // Swatches are drawn at the size of the map shown before, over the window's background colour,
    // and unkeyed so that no swatch colour is cut out.
    ShowMap(DrawSwatches(shown, map_.Width(), map_.Height(), FromQColor(palette().window().color())), false);
    // Set after ShowMap, which leaves shownPalette_ alone; ColourAt uses it to read swatches
    // instead of pixels.
    shownPalette_ = index;
}

std::optional<Colour> TColorPicker::ColourAt(QPoint at) const {
    if (shownPalette_) {
        const std::vector<Colour>& colours = shelf_.Palettes()[*shownPalette_].colours;
        // The point is mapped to a swatch by the same size DrawSwatches was given; none means it
        // lies between or outside the swatches.
        const auto index = SwatchAt(colours.size(), map_.Width(), map_.Height(), at.x(), at.y());
        return index ? std::optional(colours[*index]) : std::nullopt;
    }
    if (!map_.Contains(at.x(), at.y())) return std::nullopt;
    return map_.Pixel(at.x(), at.y());
}

void TColorPicker::MDown(Qt::MouseButton button, QPoint) {
    // Only the left and right buttons start a pick; any other button leaves the drag inert. The
    // colour of an earlier drag is cleared.
    pickButton_ = button == Qt::LeftButton || button == Qt::RightButton ? button : Qt::NoButton;
    dragColour_.reset();
}

void TColorPicker::MMove(QPoint at) {
    if (const auto colour = ColourAt(at)) {
        // Each move over a colour sets the main form's colour at once, while the canvas pen and
        // brush wait for MUp.
        if (pickButton_ == Qt::LeftButton) mainForm_.SetForegroundColour(*colour);
        if (pickButton_ == Qt::RightButton) mainForm_.SetBackgroundColour(*colour);
        if (pickButton_ != Qt::NoButton) dragColour_ = colour;
    }
    mainForm_.UpdateProg();
}

void TColorPicker::MUp(Qt::MouseButton button, QPoint at) {
    // Released off the map, a drag keeps the last colour it passed over: the
    // swatch already shows it, and the pen or brush must agree with the swatch.
    std::optional<Colour> colour = ColourAt(at);
    // Only for the button that began the drag: a left drag released off the map applies the last
    // colour it crossed, but a right release after a left press applies nothing.
    if (!colour && button == pickButton_) colour = dragColour_;
    dragColour_.reset();
    if (colour) {
        Surface& canvas = mainForm_.Painting().Canvas();
        if (button == Qt::LeftButton) {
            canvas.SetPenColor(*colour);
            mainForm_.SetForegroundColour(*colour);
        } else if (button == Qt::RightButton) {
            canvas.SetBrushColor(*colour);  // a transparent fill becomes solid
            mainForm_.SetBackgroundColour(*colour);
        }
    }
    mainForm_.UpdateProg();
    pickButton_ = Qt::NoButton;
}

void TColorPicker::ChangeColorMap() {
    const int index = chartPicker_->currentIndex();
    // Typed text that is not the selected entry keeps the map.
    if (index >= 0 && chartPicker_->currentText() == chartPicker_->itemText(index)) {
        // A command entry restores the selector itself and returns here, leaving shownIndex_ and
        // shownText_ unchanged.
        if (RanCommandEntry(index)) return;
        if (index < kMapCount) {
            ShowMap(kMaps[index].make());
            shownPalette_.reset();
        } else {
            // With three maps, for example, entry 4 is palette 1.
            ShowPalette(size_t(index - kMapCount));
        }
        // Remembered so that a command entry can put the selector back here.
        shownIndex_ = index;
    }
    shownText_ = chartPicker_->currentText();
    CUpdate();
}

bool TColorPicker::RanCommandEntry(int index) {
    if (chartPicker_->itemData(index).toString() != kCommandRole) return false;
    const bool load = chartPicker_->itemText(index) == tr(kLoadEntry);
    {
        // Blocked so that restoring the selector does not re-enter ChangeColorMap and run the
        // command again.
        const QSignalBlocker quiet(chartPicker_);
        chartPicker_->setCurrentIndex(shownIndex_);
        chartPicker_->setEditText(shownText_);
    }
    RunGuarded(this, [&] { load ? LoadPaletteClick() : SavePaletteClick(); });
    return true;
}

void TColorPicker::LoadPaletteClick() {
    QFileDialog dialog(this, tr("Load Palette"));
    dialog.setObjectName("LoadPaletteDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({tr("Palettes (*.gpl *.act *.pal)"), tr("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    LoadPalette(dialog.selectedFiles().first());
}

void TColorPicker::LoadPalette(const QString& path) {
    // Load throws when the file cannot be read, so the selector is then left unchanged.
    const size_t index = shelf_.Load(path);
    const int entry = kMapCount + int(index);
    const QString name = QString::fromStdString(shelf_.Palettes()[index].name);
    // A palette already on the shelf keeps its index and its entry is renamed; a new one goes just
    // before the commands. With three maps and two palettes, a new palette gets entry 5, where
    // Load Palette... was.
    if (entry < chartPicker_->count() && chartPicker_->itemData(entry).toString() != kCommandRole) {
        chartPicker_->setItemText(entry, name);
    } else {
        chartPicker_->insertItem(entry, name);
    }
    chartPicker_->setCurrentIndex(entry);
    ChangeColorMap();  // also when the entry was already the current one
}

void TColorPicker::SavePaletteClick() {
    bool shown = false;
    if (shownPalette_) {
        QMessageBox question(QMessageBox::Question, tr("Save Palette"), tr("Save which colours?"),
                             QMessageBox::Cancel, this);
        QPushButton* palette = question.addButton(tr("The Shown Palette"), QMessageBox::AcceptRole);
        question.addButton(tr("The Painting's Colours"), QMessageBox::AcceptRole);
        // With no palette shown, nothing is asked and the painting's colours are saved.
        if (question.exec() == QMessageBox::Cancel) return;
        shown = question.clickedButton() == palette;
    }
    QFileDialog dialog(this, tr("Save Palette"));
    dialog.setObjectName("SavePaletteDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("GIMP palette (*.gpl)"));
    dialog.setDefaultSuffix("gpl");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    WriteGimpPalette(path.toStdString(), PaletteToSave(shown, path));
}

Palette TColorPicker::PaletteToSave(bool shownPalette, const QString& path) const {
    if (shownPalette && shownPalette_) return shelf_.Palettes()[*shownPalette_];
    // Named after the file without its last extension, so "sky.v2.gpl" gives "sky.v2".
    return {QFileInfo(path).completeBaseName().toStdString(), MostUsedColours(mainForm_.Painting().Picture())};
}

// The title follows the selector text, including typed text.
void TColorPicker::CUpdate() { setWindowTitle(QString("Color Map :: %1").arg(chartPicker_->currentText())); }

void TColorPicker::closeEvent(QCloseEvent* event) {
    mainForm_.Windows().ColorMapClosed();
    // The close is refused and the window only hidden, so it keeps its map, palettes and selection
    // for the next time it is shown.
    event->ignore();
    hide();
}

}  // namespace dotsmith::ui
