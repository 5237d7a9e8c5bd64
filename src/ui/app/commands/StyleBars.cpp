/*
 * Builds the fill and border tool bars and keeps them in step with the canvas's pen and brush both
 * ways. A button's id is its index in its table, so clicks index the tables straight into pen or
 * brush styles on the canvas. ShowCanvasStyle goes the other way: it compares the canvas with
 * shownStyle_ and touches only the widgets whose value changed. SaveDrawingState and
 * RestoreDrawingState keep the brush style, pen style and pen width across a new painting, and the
 * colours come from the window's current colours.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

#include "app/commands/StyleBars.h"

#include "app/MainForm.h"
#include "canvas/CanvasWidget.h"
#include "common/Artwork.h"

namespace dotsmith::ui {

namespace {

struct PenStyleButton {
    const char* name;
    const char* hint;
    PenStyle style;       // what pressing the button sets
    Qt::PenStyle sample;  // what its glyph shows
};
// Solid sets the inside-frame style: a wide outline stays inside its figure.
const PenStyleButton kPenStyleButtons[] = {
    {"MbPenSolid", "Solid Line", PenStyle::InsideFrame, Qt::SolidLine},
    {"MbPenDash", "Dashed Line", PenStyle::Dash, Qt::DashLine},
    {"MbPenDot", "Dotted Line", PenStyle::Dot, Qt::DotLine},
    {"MbPenDashDot", "Dash-Dot Line", PenStyle::DashDot, Qt::DashDotLine},
    {"MbPenDashDotDot", "Dash-Dot-Dot Line", PenStyle::DashDotDot, Qt::DashDotDotLine},
    {"MbPenClear", "No Line", PenStyle::Clear, Qt::NoPen},
};
// Indices of the Dash through Dash-Dot-Dot buttons in kPenStyleButtons, disabled for widths of 2
// or more; they must follow that table's order.
constexpr int kFirstDashButton = 1;
constexpr int kLastDashButton = 4;

struct BrushStyleButton {
    const char* name;
    const char* hint;
    BrushStyle style;
    Qt::BrushStyle sample;
};
const BrushStyleButton kBrushStyleButtons[] = {
    {"MbBrushClear", "Transparent Fill", BrushStyle::Clear, Qt::NoBrush},
    {"MbBrushSolid", "Solid Fill", BrushStyle::Solid, Qt::SolidPattern},
    {"MbBrushHorizontal", "Horizontal Fill", BrushStyle::Horizontal, Qt::HorPattern},
    {"MbBrushVertical", "Vertical Fill", BrushStyle::Vertical, Qt::VerPattern},
    {"MbBrushFDiagonal", "Backslash Fill", BrushStyle::FDiagonal, Qt::FDiagPattern},
    {"MbBrushBDiagonal", "Foreslash Fill", BrushStyle::BDiagonal, Qt::BDiagPattern},
    {"MbBrushCross", "Rectangle Hatched Fill", BrushStyle::Cross, Qt::CrossPattern},
    {"MbBrushCrossDiagonal", "Diagonal Hatched Fill", BrushStyle::DiagCross, Qt::DiagCrossPattern},
};

QIcon PenStyleGlyph(Qt::PenStyle sample) {
    // The No Line button gets no glyph at all.
    if (sample == Qt::NoPen) return {};
    return DrawnIcon(16, [sample](QPainter& p) {
        // Without antialiasing the dash pattern is drawn in whole pixels.
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black, 1, sample);
        p.setPen(pen);
        p.drawLine(1, 8, 15, 8);
    });
}

QIcon BrushStyleGlyph(Qt::BrushStyle sample) {
    return DrawnIcon(16, [sample](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        p.setBrush(QBrush(Qt::black, sample));
        p.drawRect(1, 1, 13, 13);
    });
}

QToolButton* StyleButton(const char* name, const char* hint, const QIcon& glyph, QSize size) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(glyph);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    return button;
}

// The button that shows a style; a solid pen is shown as the Solid button's
// inside-frame one.
template <typename Style, size_t N, typename Button>
int ButtonShowing(Style style, const Button (&buttons)[N]) {
    for (size_t i = 0; i < N; ++i) {
        // The first match wins, and 0 stands for any style the table lacks: PenStyle::Solid is in
        // no entry, so it shows the Solid button.
        if (buttons[i].style == style) return int(i);
    }
    return 0;
}

}  // namespace

StyleBars::StyleBars(TMainForm& window) : CommandFamily(&window), window_(window) {
    BuildStyleBars();
    SaveDrawingState();
    // Starting from the canvas's style, ShowCanvasStyle only reacts to changes made later.
    shownStyle_ = CanvasStyle();
}

QToolBar* StyleBars::NewStyleBar(const QString& caption, const char* objectName) {
    auto* bar = window_.addToolBar(caption);
    bar->setObjectName(objectName);
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // The label names the bar, with two spaces before the first widget.
    bar->addWidget(new QLabel(caption + "  "));
    return bar;
}

void StyleBars::BuildStyleBars() {
    QToolBar* brushBar = NewStyleBar(tr("Fill Style"), "BrushBar");
    brushStyleButtons_ = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kBrushStyleButtons)); ++i) {
        const BrushStyleButton& b = kBrushStyleButtons[i];
        auto* button = StyleButton(b.name, b.hint, BrushStyleGlyph(b.sample), QSize(23, 23));
        // The id is the table index that idClicked hands to SetBrushStyle.
        brushStyleButtons_->addButton(button, i);
        brushBar->addWidget(button);
    }
    brushStyleButtons_->button(0)->setChecked(true);
    // idClicked fires on clicks only, so the setChecked calls in ShowCanvasStyle do not come back
    // here.
    connect(brushStyleButtons_, &QButtonGroup::idClicked, this, &StyleBars::SetBrushStyle);

    QToolBar* penBar = NewStyleBar(tr("Border Style"), "PenBar");
    penSize_ = new QSpinBox;
    penSize_->setObjectName("PenSize");
    penSize_->setRange(0, 100);
    // The value is set before the signal is connected, so building the bar does not write to the
    // canvas.
    penSize_->setValue(1);
    penSize_->setMinimumWidth(41);
    penBar->addWidget(penSize_);
    connect(penSize_, &QSpinBox::valueChanged, this, &StyleBars::PenSizeChange);
    penStyleButtons_ = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kPenStyleButtons)); ++i) {
        const PenStyleButton& b = kPenStyleButtons[i];
        penBar->addSeparator();
        auto* button = StyleButton(b.name, b.hint, PenStyleGlyph(b.sample), QSize(23, 24));
        penStyleButtons_->addButton(button, i);
        penBar->addWidget(button);
    }
    penStyleButtons_->button(0)->setChecked(true);
    connect(penStyleButtons_, &QButtonGroup::idClicked, this, &StyleBars::SetPenStyle);
}

StyleBars::DrawingStyle StyleBars::CanvasStyle() const {
    const Surface& s = window_.Painting().Canvas();
    return {s.GetPen().width, s.GetPen().style, s.GetBrush().style};
}

void StyleBars::ShowCanvasStyle() {
    const DrawingStyle before = shownStyle_;
    const DrawingStyle now = CanvasStyle();
    // setValue fires valueChanged, so PenSizeChange runs here and enables or disables the dash
    // buttons before the pen style button is checked.
    if (now.penWidth != before.penWidth) penSize_->setValue(now.penWidth);
    // At widths of 2 or more the Solid button stays shown, whatever dash style the pen keeps.
    if (now.penStyle != before.penStyle && now.penWidth < 2) {
        penStyleButtons_->button(ButtonShowing(now.penStyle, kPenStyleButtons))->setChecked(true);
    }
    if (now.brushStyle != before.brushStyle) {
        brushStyleButtons_->button(ButtonShowing(now.brushStyle, kBrushStyleButtons))->setChecked(true);
    }
    // Overwrites what PenSizeChange stored, so shownStyle_ ends as the canvas now is.
    shownStyle_ = now;
}

void StyleBars::PenSizeChange() {
    const int width = penSize_->value();
    window_.Painting().Canvas().SetPenWidth(width);
    const bool dashesAllowed = width < 2;
    // Lines wider than 1 pixel are drawn continuous whatever their dash style;
    // only the button shows it, the pen keeps its style.
    if (!dashesAllowed) penStyleButtons_->button(0)->setChecked(true);
    for (int i = kFirstDashButton; i <= kLastDashButton; ++i) {
        penStyleButtons_->button(i)->setEnabled(dashesAllowed);
    }
    shownStyle_ = CanvasStyle();
}

void StyleBars::SetPenStyle(int button) {
    window_.Painting().Canvas().SetPenStyle(kPenStyleButtons[button].style);
    // The pen is also given the current foreground colour.
    window_.Painting().Canvas().SetPenColor(window_.ForegroundColour());
    shownStyle_ = CanvasStyle();
}

void StyleBars::SetBrushStyle(int button) {
    window_.Painting().Canvas().SetBrushStyle(kBrushStyleButtons[button].style);
    shownStyle_ = CanvasStyle();
}

void StyleBars::SaveDrawingState() {
    const Surface& s = window_.Painting().Canvas();
    // Colours are not saved; RestoreDrawingState takes them from the window at that time.
    savedFillStyle_ = s.GetBrush().style;
    savedLineStyle_ = s.GetPen().style;
    savedLineWidth_ = s.GetPen().width;
}

void StyleBars::RestoreDrawingState() {
    Surface& s = window_.Painting().Canvas();
    s.SetBrushStyle(savedFillStyle_);
    // The brush gets the background colour and the pen the foreground colour.
    s.SetBrushColor(window_.BackgroundColour());
    s.SetPenStyle(savedLineStyle_);
    s.SetPenWidth(savedLineWidth_);
    s.SetPenColor(window_.ForegroundColour());
    // Brings the bars up to date with the restored styles and width.
    ShowCanvasStyle();
}

}  // namespace dotsmith::ui
