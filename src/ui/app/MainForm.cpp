#include "app/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/FormAttributes.h"
#include "app/FormFlipRot.h"
#include "app/NewBmpDlg.h"
#include "app/PrintDlg.h"
#include "canvas/CanvasWidget.h"
#include "canvas/Replay.h"
#include "common/Artwork.h"
#include "common/BitmapImage.h"
#include "common/CommandGuard.h"
#include "common/ModalsOnTop.h"
#include "common/ProgressRunner.h"
#include "common/ShownText.h"
#include "common/SidewaysScrollArea.h"
#include "toolwindows/ColorPicker.h"
#include "toolwindows/ToolBox.h"
#include "toolwindows/ToolOptions.h"
#include "backdrops/QuickPreviewF.h"
#include "backdrops/ZirovavQBF.h"
#include "effects/ZirovavEffectsF.h"

namespace dotsmith::ui {

namespace {
const QColor kSkyBlue(166, 202, 240);
constexpr int kSwatchSize = 41;
constexpr int kFramesSettleMs = 300;
constexpr std::array<int, 4> kStatusPanelWidths = {75, 25, 100, 50};
}  // namespace

QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), painting_(this) {
    setObjectName("MainForm");
    setWindowIcon(ApplicationIcon());
    setGeometry(307, 135, 756, 602);
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);
    BuildMenus();
    BuildStyleBars();
    BuildWorkArea();
    BuildColourPanel();
    BuildStatusBar();
    CreateCanvasWindows();
    CreateRecovery();
    FormCreate();
    // The reusable dialogs, made once so they keep their values.
    newBmpDlg_ = new TNewBmpDlg(this);
    formAttributes_ = new TFormAttributes(this);
    formFlipRot_ = new TFormFlipRot(this);
    printDlg_ = new TPrintDlg(this);
    longWork_ = new LongWork(this);
    qApp->installEventFilter(new ModalsOnTop(this));
    connect(longWork_, &LongWork::droppedWhileBusy, this, &TMainForm::DropFiles);
    RestoreLayout();
    // The window manager frames the tool windows some moments after they show.
    QTimer::singleShot(kFramesSettleMs, this, &TMainForm::KeepToolBoxClearOfColorMap);
}

TMainForm::~TMainForm() { painting_.SetHost(nullptr); }

void TMainForm::BuildWorkArea() {
    paintingView_ = new CanvasWidget(painting_);
    paintingView_->setObjectName("Painting");
    paintingView_->onReleased = [this] { GestureReleased(); };
    paintingView_->onZoomWheel = [this](int steps, QPointF at) { ZoomByWheel(steps, at); };
    paintingView_->onPictureResized = [this] {
        if (effectsF_) effectsF_->PaintingResized();
    };

    // The frame hugs the painting: a 2-pixel sky-blue border around it.
    bBox_ = new QFrame;
    bBox_->setObjectName("BBox");
    bBox_->setStyleSheet(QString("#BBox { border: 2px solid %1; }").arg(kSkyBlue.name()));
    auto* frameLayout = new QVBoxLayout(bBox_);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    frameLayout->setSizeConstraint(QLayout::SetFixedSize);
    frameLayout->addWidget(paintingView_);

    auto* workArea = new QWidget;
    auto* workLayout = new QVBoxLayout(workArea);
    workLayout->setContentsMargins(2, 2, 0, 0);
    workLayout->addWidget(bBox_, 0, Qt::AlignLeft | Qt::AlignTop);

    scrollBox_ = new SidewaysScrollArea;
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    scrollBox_->setWidgetResizable(true);
    scrollBox_->setWidget(workArea);
    workArea->setBackgroundRole(QPalette::Dark);
    workArea->setAutoFillBackground(true);
}

void TMainForm::BuildColourPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    panel->setFixedWidth(74);

    backSwatch_ = new QLabel(panel);
    backSwatch_->setObjectName("BackColor");
    backSwatch_->setGeometry(24, 24, kSwatchSize, kSwatchSize);
    foreSwatch_ = new QLabel(panel);
    foreSwatch_->setObjectName("ForeColor");
    foreSwatch_->setGeometry(8, 8, kSwatchSize, kSwatchSize);  // in front of the background swatch

    auto* label = new QLabel(tr("Color Box will eventually go here"), panel);
    label->setObjectName("Label1");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Window);
    label->setForegroundRole(QPalette::WindowText);
    QPalette sky = label->palette();
    sky.setColor(QPalette::Window, kSkyBlue);
    sky.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(sky);
    // At least 72 x 48, and tall enough for its text in the desktop's font.
    label->setGeometry(1, 241, 72, std::max(48, label->heightForWidth(72)));

    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollBox_, 1);
    layout->addWidget(panel);
    setCentralWidget(central);
}

void TMainForm::BuildStatusBar() {
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setMinimumWidth(kStatusPanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusPanels_[i] = panel;
        // The last panel takes the rest of the bar.
        statusBar()->addWidget(panel, i + 1 == statusPanels_.size() ? 1 : 0);
    }
    zoomLabel_ = new QLabel("100%");
    zoomLabel_->setObjectName("ZoomLevel");
    statusBar()->addPermanentWidget(zoomLabel_);
    statusBar()->setSizeGripEnabled(true);
}

void TMainForm::FormCreate() {
    backColour_ = kWhite;
    SetUpStartingPainting(painting_);
    SelectTool(painting_.Shape);
    RefreshPainting({});
    SaveDrawingState();
    shownStyle_ = CanvasStyle();
    documentName_ = kNewPainting;
    setAcceptDrops(true);
    painting_.Picture().SetModified(false);
    UpdateProg();
    ResetHistory();
    CreateColorPicker();
    CreateToolBox();
    colorMapShown_ = true;
    toolBoxShown_ = true;
}

QAction* TMainForm::MenuAction(const char* objectName) const { return findChild<QAction*>(objectName); }

void TMainForm::CreateColorPicker() {
    // A window closed with its close button is never shown again.
    if (colorPicker_) colorPicker_->deleteLater();
    colorPicker_ = new TColorPicker(*this);
    colorPicker_->show();
}

void TMainForm::ColorMapClosed() {
    colorMapShown_ = false;
    MenuAction("ColorMap1")->setChecked(false);
}

void TMainForm::ColorMap1Click() {
    const bool checked = MenuAction("ColorMap1")->isChecked();
    if (colorMapShown_) {
        colorPicker_->setVisible(checked);
        return;
    }
    CreateColorPicker();
    colorMapShown_ = true;
    MenuAction("ColorMap1")->setChecked(true);
}

void TMainForm::CreateToolBox() {
    // A window closed with its close button is never shown again, and its
    // tool keys go to the new one.
    if (toolBox_) {
        for (QAction* key : toolBox_->findChildren<QAction*>()) removeAction(key);
        toolBox_->deleteLater();
    }
    toolBox_ = new TToolBox(*this);
    toolBox_->show();
}

void TMainForm::ToolBoxClosed() {
    toolBoxShown_ = false;
    MenuAction("ViewToolBox")->setChecked(false);
}

// The entry has already toggled its check mark. A tool box hidden from here
// keeps its variants; one closed with its close button is replaced by a
// fresh one in its initial state.
void TMainForm::ViewToolBox() {
    const bool checked = MenuAction("ViewToolBox")->isChecked();
    if (toolBoxShown_) {
        toolBox_->setVisible(checked);
        return;
    }
    CreateToolBox();
    toolBoxShown_ = true;
    MenuAction("ViewToolBox")->setChecked(true);
}

QString TMainForm::StatusText(int panel) const { return statusPanels_.at(size_t(panel))->text(); }

void TMainForm::PaintSwatches() {
    const auto paint = [](QLabel* swatch, Colour colour) {
        QPixmap pixmap(kSwatchSize, kSwatchSize);
        QPainter p(&pixmap);
        p.setPen(Qt::black);
        p.setBrush(ToQColor(colour));
        p.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
        p.end();
        swatch->setPixmap(pixmap);
    };
    paint(foreSwatch_, foreColour_);
    paint(backSwatch_, backColour_);
}

void TMainForm::UpdateProg() {
    PaintSwatches();
    setWindowTitle(QString("Dotsmith :: %1").arg(ShownText(FileNamePart(documentName_))));
    statusPanels_[0]->setText(painting_.Picture().Modified() ? "[Modified]" : "");
    statusPanels_[2]->setText(QString("%1:: %2").arg("Tool", QString::fromStdString(painting_.Shape)));
    statusPanels_[3]->setText(ShownText(documentName_));
}

void TMainForm::XMouseMove(int x, int y) {
    statusPanels_[1]->setText(QString("%1, %2").arg(x).arg(y));
}

void TMainForm::SelectTool(const std::string& toolName) {
    painting_.Shape = toolName;
    selectedTool_ = toolName;
    CheckToolInMenu(toolName);
}

void TMainForm::SaveDrawingState() {
    const Surface& s = painting_.Canvas();
    savedFillStyle_ = s.GetBrush().style;
    savedLineStyle_ = s.GetPen().style;
    savedLineWidth_ = s.GetPen().width;
}

void TMainForm::RestoreDrawingState() {
    Surface& s = painting_.Canvas();
    s.SetBrushStyle(savedFillStyle_);
    s.SetBrushColor(backColour_);
    s.SetPenStyle(savedLineStyle_);
    s.SetPenWidth(savedLineWidth_);
    s.SetPenColor(foreColour_);
    ShowCanvasStyle();
}

void TMainForm::RefreshPainting(const QString& stepName) {
    paintingView_->RefreshFromPicture();
    RecordStep(stepName);
}

void TMainForm::ShowMessage(const std::string& text) {
    // The canvas's or a tool window's: shown over the one in use.
    QWidget* active = QApplication::activeWindow();
    ShowMessageOver(active ? active : this, QMessageBox::Information, windowTitle(), QString::fromStdString(text));
}

void TMainForm::WarpPointer(Point picturePoint) { paintingView_->WarpPointer(picturePoint); }

void TMainForm::Clicked() { UpdateProg(); }

void TMainForm::PointerMoved(ShiftState, int x, int y) { XMouseMove(x, y); }

void TMainForm::CreateCanvasWindows() {
    previewF_ = std::make_unique<TQuickPreviewF>(painting_, this);
    previewF_->onUsed = [this] { RefreshPainting(previewF_->PictureName()); };
    effectsF_ = std::make_unique<TZirovavEffectsF>(painting_, this);
    backdropsF_ = std::make_unique<TZirovavQBF>(painting_, this);
    // Both show their results in the one preview: the newest request of either wins.
    effectsF_->PreviewJob().ShareOrderWith(backdropsF_->PreviewJob());
    effectsF_->onPreviewShown = backdropsF_->onPreviewShown = [this](const QString& name) {
        previewF_->NamePicture(name);
    };
    toolOptions_ = new TToolOptions(painting_, this);
}

void TMainForm::ShowPreview(const Bitmap& picture) { previewF_->ShowPicture(Bitmap(picture)); }
void TMainForm::ShowPreview(Bitmap&& picture) { previewF_->ShowPicture(std::move(picture)); }

void TMainForm::ShowWindow(CanvasWindow which) {
    switch (which) {
        case CanvasWindow::Effects: effectsF_->ShowEffects(); break;
        case CanvasWindow::Preview: previewF_->show(); break;
        case CanvasWindow::Backdrops: backdropsF_->ShowBackdrops(); break;
    }
}

void TMainForm::ImageEffectsClick() { painting_.ShowEffects(); }
void TMainForm::ImageBackgroundClick() { painting_.ShowBackdrops(); }

void TMainForm::FileExitClick() { close(); }

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    event->accept();
    SaveLayout();
    // The tool windows go with the main window, so that closing it ends the
    // program whichever of them are open.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) child->hide();
    }
}

}  // namespace dotsmith::ui
