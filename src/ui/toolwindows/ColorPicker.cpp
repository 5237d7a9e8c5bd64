#include "toolwindows/ColorPicker.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QComboBox>
#include <QMouseEvent>
#include <QPixmap>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "common/BitmapImage.h"
#include "colormaps/ColorMaps.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

void ColorMapView::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button(), event->position().toPoint());
}
void ColorMapView::mouseMoveEvent(QMouseEvent* event) { emit moved(event->position().toPoint()); }
void ColorMapView::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button(), event->position().toPoint());
}

namespace {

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

}  // namespace

TColorPicker::TColorPicker(TMainForm& mainForm)
    : QWidget(&mainForm, kToolWindowFlags), mainForm_(mainForm) {
    setObjectName("ColorPicker");
    setFixedSize(167, 193);
    move(131, 135);

    chartPicker_ = new QComboBox(this);
    chartPicker_->setObjectName("ChartPicker");
    chartPicker_->setGeometry(8, 6, 153, chartPicker_->sizeHint().height());
    chartPicker_->setEditable(true);
    chartPicker_->setInsertPolicy(QComboBox::NoInsert);
    for (const MapEntry& m : kMaps) chartPicker_->addItem(m.name);
    chartPicker_->setCurrentIndex(-1);
    chartPicker_->setEditText("Default");

    cPicker_ = new ColorMapView(this);
    cPicker_->setObjectName("CPicker");
    cPicker_->move(7, 35);
    cPicker_->setCursor(Qt::CrossCursor);
    ShowMap(DefaultColorMap());

    connect(cPicker_, &ColorMapView::pressed, this, &TColorPicker::MDown);
    connect(cPicker_, &ColorMapView::moved, this, &TColorPicker::MMove);
    connect(cPicker_, &ColorMapView::released, this, &TColorPicker::MUp);
    connect(chartPicker_, &QComboBox::currentIndexChanged, this, &TColorPicker::ChangeColorMap);
    connect(chartPicker_, &QComboBox::editTextChanged, this, &TColorPicker::ChangeColorMap);
    cPicker_->setMouseTracking(true);
    CUpdate();
}

void TColorPicker::ShowMap(const Bitmap& map) {
    map_ = map;
    QPixmap picture = QPixmap::fromImage(ImageView(map_));
    // Pixels of the bottom-left pixel's colour let the window show through.
    const QColor key = ToQColor(map_.Pixel(0, map_.Height() - 1));
    picture.setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
    cPicker_->setPixmap(picture);
    cPicker_->resize(picture.size());
}

std::optional<Colour> TColorPicker::ColourAt(QPoint at) const {
    if (!map_.Contains(at.x(), at.y())) return std::nullopt;
    return map_.Pixel(at.x(), at.y());
}

void TColorPicker::MDown(Qt::MouseButton button, QPoint) {
    pickButton_ = button == Qt::LeftButton || button == Qt::RightButton ? button : Qt::NoButton;
    dragColour_.reset();
}

void TColorPicker::MMove(QPoint at) {
    if (const auto colour = ColourAt(at)) {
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
        ShowMap(kMaps[index].make());
    }
    CUpdate();
}

void TColorPicker::CUpdate() { setWindowTitle(QString("Color Map :: %1").arg(chartPicker_->currentText())); }

void TColorPicker::closeEvent(QCloseEvent* event) {
    mainForm_.Windows().ColorMapClosed();
    event->ignore();
    hide();
}

}  // namespace dotsmith::ui
