#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>

#include "app/commands/ToolWindowCommands.h"

#include <QTimer>

#include "app/MainForm.h"
#include "selection/SelectionEdits.h"
#include "canvas/CanvasWidget.h"
#include "backdrops/QuickPreviewF.h"
#include "backdrops/ZirovavQBF.h"
#include "effects/ZirovavEffectsF.h"
#include "toolwindows/ColorPicker.h"
#include "toolwindows/ToolBox.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {

namespace {

// Kept in the settings store that also holds the recent files.
constexpr const char* kLayoutGroup = "layout";
constexpr const char* kMainWindowKey = "MainForm/geometry";
constexpr const char* kMaximizedKey = "MainForm/maximized";
constexpr const char* kPreviewFitKey = "QuickPreviewF/fit";
constexpr const char* kToolOptionsGroup = "ToolOptions/values";

// Where a window was, as the corner of its client area: a window manager
// frames a window only some moments after it shows, so a corner of the frame
// could not be restored as it was saved, and a window would creep by its
// caption's height at every start.
QString PlaceKey(const QWidget* window) { return window->objectName() + "/clientPlace"; }
QPoint ClientPlace(const QWidget& window) { return window.geometry().topLeft(); }

// A move of a native window places its frame where the frame is known and its
// client area where it is not yet; either way the client area lands on place.
void MoveClientTo(QWidget& window, QPoint place) {
    window.winId();
    window.move(place + window.pos() - ClientPlace(window));
}
QString ShownKey(const QWidget* window) { return window->objectName() + "/shown"; }

// A place can be used while enough of its top edge lies on some screen for
// the window to be dragged by its caption; a monitor taken away leaves none.
bool OnSomeScreen(QPoint place, QSize size) {
    const QRect caption(place, QSize(std::min(size.width(), 64), 24));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(caption)) return true;
    }
    return false;
}

// The Tool Options values, by their controls' names.
void SaveControls(const QWidget& window, QSettings& settings) {
    settings.beginGroup(kToolOptionsGroup);
    for (const QSpinBox* edit : window.findChildren<QSpinBox*>()) settings.setValue(edit->objectName(), edit->value());
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) settings.setValue(box->objectName(), box->isChecked());
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        settings.setValue(list->objectName(), list->currentIndex());
    }
    settings.endGroup();
}

// Each control writes its value to the canvas as the user's change would.
void RestoreControls(QWidget& window, QSettings& settings) {
    settings.beginGroup(kToolOptionsGroup);
    for (QSpinBox* edit : window.findChildren<QSpinBox*>()) {
        edit->setValue(settings.value(edit->objectName(), edit->value()).toInt());
    }
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        box->setChecked(settings.value(box->objectName(), box->isChecked()).toBool());
    }
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        const int index = settings.value(list->objectName(), list->currentIndex()).toInt();
        if (index >= 0 && index < list->count()) list->setCurrentIndex(index);
    }
    settings.endGroup();
}

constexpr int kFramesSettleMs = 300;

}  // namespace

ToolWindowCommands::ToolWindowCommands(TMainForm& window) : CommandFamily(&window), window_(window) {
    TkryDrawImage& painting = window.Painting();
    previewF_ = std::make_unique<TQuickPreviewF>(painting, &window);
    previewF_->onUsed = [this] { window_.Owner().Refresh(previewF_->PictureName()); };
    effectsF_ = std::make_unique<TZirovavEffectsF>(painting, &window);
    backdropsF_ = std::make_unique<TZirovavQBF>(painting, &window);
    // Both show their results in the one preview: the newest request of either wins.
    effectsF_->PreviewJob().ShareOrderWith(backdropsF_->PreviewJob());
    effectsF_->onPreviewShown = backdropsF_->onPreviewShown = [this](const QString& name) {
        previewF_->NamePicture(name);
    };
    window.PaintingView().onPictureResized = [this] { effectsF_->PaintingResized(); };
    toolOptions_ = new TToolOptions(painting, &window);
}

ToolWindowCommands::~ToolWindowCommands() = default;

std::vector<MenuCommand> ToolWindowCommands::MenuCommands() {
    return {
        {MenuName::View, 10, "&Color Map", "ColorMap1", [this] { ColorMap1Click(); }, {}, {}, true},
        {MenuName::View, 20, "&Tool Box", "ViewToolBox", [this] { ViewToolBox(); }, {}, {}, true},
        {MenuName::View, 30, "Tool O&ptions", "ViewToolOptions", [this] { ViewToolOptionsClick(); }},
        {MenuName::View, 40, "Reset &Layout", "ViewResetLayout", [this] { ViewResetLayoutClick(); }},
    };
}

// Once the menus exist: the windows as the last run left them.
void ToolWindowCommands::Start() {
    CreateColorPicker();
    CreateToolBox();
    colorMapShown_ = true;
    toolBoxShown_ = true;
    // A place the user left the tool box at is kept as it was; only its first
    // place is moved clear of the colour map, once the window manager has
    // framed the tool windows, some moments after they show.
    if (!RestoreLayout()) QTimer::singleShot(kFramesSettleMs, this, &ToolWindowCommands::KeepToolBoxClearOfColorMap);
}

// With pixels selected, an effect or a backdrop changes only those: the
// preview shows, and its use takes in, the painting outside the selection.
void ToolWindowCommands::ShowPreview(Bitmap&& picture) {
    const PaintingDocument& document = window_.Owner().Document();
    const bool sameSize = picture.Width() == document.Picture().Width() && picture.Height() == document.Picture().Height();
    if (document.HasSelection() && sameSize) KeepChangeInside(picture, document.Picture(), document.Selection());
    previewF_->ShowPicture(std::move(picture));
}

void ToolWindowCommands::ShowWindow(CanvasWindow which) {
    switch (which) {
        case CanvasWindow::Effects: effectsF_->ShowEffects(); break;
        case CanvasWindow::Preview: previewF_->show(); break;
        case CanvasWindow::Backdrops: backdropsF_->ShowBackdrops(); break;
    }
}

void ToolWindowCommands::CreateColorPicker() {
    // A window closed with its close button is never shown again.
    if (colorPicker_) colorPicker_->deleteLater();
    colorPicker_ = new TColorPicker(window_);
    colorPicker_->show();
}

void ToolWindowCommands::ColorMapClosed() { ClosedByItsButton("ColorMap1", colorMapShown_); }

void ToolWindowCommands::ColorMap1Click() {
    ToggleFromView("ColorMap1", colorPicker_, colorMapShown_, &ToolWindowCommands::CreateColorPicker);
}

void ToolWindowCommands::CreateToolBox() {
    // A window closed with its close button is never shown again, and its
    // tool keys go to the new one.
    if (toolBox_) {
        for (QAction* key : toolBox_->findChildren<QAction*>()) window_.removeAction(key);
        toolBox_->deleteLater();
    }
    toolBox_ = new TToolBox(window_);
    toolBox_->show();
}

void ToolWindowCommands::ToolBoxClosed() { ClosedByItsButton("ViewToolBox", toolBoxShown_); }

void ToolWindowCommands::ViewToolBox() {
    ToggleFromView("ViewToolBox", toolBox_, toolBoxShown_, &ToolWindowCommands::CreateToolBox);
}

void ToolWindowCommands::ClosedByItsButton(const char* entry, bool& shown) {
    shown = false;
    window_.MenuAction(entry)->setChecked(false);
}

// The entry has already toggled its check mark. A window hidden from here
// keeps its state (the tool box its variants); one closed with its close
// button is replaced by a fresh one in its initial state.
void ToolWindowCommands::ToggleFromView(const char* entry, QWidget* window, bool& shown,
                                        void (ToolWindowCommands::*create)()) {
    QAction* action = window_.MenuAction(entry);
    if (shown) {
        window->setVisible(action->isChecked());
        return;
    }
    (this->*create)();
    shown = true;
    action->setChecked(true);
}

void ToolWindowCommands::ViewToolOptionsClick() {
    toolOptions_->show();
    toolOptions_->raise();
}

std::vector<QWidget*> ToolWindowCommands::ToolWindows() const {
    return {colorPicker_, toolBox_, toolOptions_, effectsF_.get(), backdropsF_.get(), previewF_.get()};
}

// The places the windows were given as they were made are the first-start
// places that Reset Layout returns to; a window the system places itself
// has none.
void ToolWindowCommands::RememberFirstPlaces() {
    firstMainGeometry_ = window_.geometry();
    for (const QWidget* window : ToolWindows()) {
        if (window->testAttribute(Qt::WA_Moved)) firstPlaces_[window->objectName()] = window->pos();
    }
}

// The first places suit frames with small captions. A window manager that
// draws taller ones would lay the tool box over the foot of the colour map,
// so at start-up and on Reset Layout the tool box moves down just clear of it.
void ToolWindowCommands::KeepToolBoxClearOfColorMap() {
    const QRect map = colorPicker_->frameGeometry();
    const QRect box = toolBox_->frameGeometry();
    if (!colorPicker_->isVisible() || !toolBox_->isVisible() || !map.intersects(box)) return;
    toolBox_->move(box.left(), map.bottom() + 1);
}

bool ToolWindowCommands::RestoreLayout() {
    RememberFirstPlaces();
    QSettings settings;
    settings.beginGroup(kLayoutGroup);
    const QRect main = settings.value(kMainWindowKey).toRect();
    if (main.isValid() && OnSomeScreen(main.topLeft(), main.size())) window_.setGeometry(main);
    if (settings.value(kMaximizedKey, false).toBool()) window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    bool toolBoxPlaced = false;
    for (QWidget* window : ToolWindows()) {
        const QVariant place = settings.value(PlaceKey(window));
        if (!place.isValid() || !OnSomeScreen(place.toPoint(), window->size())) continue;
        MoveClientTo(*window, place.toPoint());
        toolBoxPlaced = toolBoxPlaced || window == toolBox_;
    }
    // A window hidden at the last close starts hidden, as View would hide it.
    const auto startHidden = [&](const QWidget* window, const char* entry) {
        QAction* action = window_.MenuAction(entry);
        if (!settings.value(ShownKey(window), true).toBool() && action->isChecked()) action->trigger();
    };
    startHidden(colorPicker_, "ColorMap1");
    startHidden(toolBox_, "ViewToolBox");
    if (settings.value(ShownKey(toolOptions_), false).toBool()) ViewToolOptionsClick();
    RestoreControls(*toolOptions_, settings);
    previewF_->SetFitToScreen(settings.value(kPreviewFitKey, false).toBool());
    return toolBoxPlaced;
}

void ToolWindowCommands::SaveLayout() const {
    QSettings settings;
    settings.beginGroup(kLayoutGroup);
    settings.setValue(kMainWindowKey, window_.normalGeometry());
    settings.setValue(kMaximizedKey, window_.isMaximized());
    for (const QWidget* window : ToolWindows()) {
        // A window never shown this run keeps the place it was saved at.
        if (window->testAttribute(Qt::WA_WState_Created)) settings.setValue(PlaceKey(window), ClientPlace(*window));
    }
    settings.setValue(ShownKey(colorPicker_), colorPicker_->isVisible());
    settings.setValue(ShownKey(toolBox_), toolBox_->isVisible());
    settings.setValue(ShownKey(toolOptions_), toolOptions_->isVisible());
    SaveControls(*toolOptions_, settings);
    settings.setValue(kPreviewFitKey, previewF_->FitToScreen());
}

void ToolWindowCommands::ViewResetLayoutClick() {
    if (window_.isMaximized()) window_.showNormal();
    window_.setGeometry(firstMainGeometry_);
    for (QWidget* window : ToolWindows()) {
        if (firstPlaces_.contains(window->objectName())) window->move(firstPlaces_.value(window->objectName()));
    }
    KeepToolBoxClearOfColorMap();
}

}  // namespace dotsmith::ui
