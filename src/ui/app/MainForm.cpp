/*
 * The main window. The constructor builds the canvas in a framed scroll area, the colour panel
 * with its two swatches, the status bar, the command families and their menus, in an order where
 * each step uses what the earlier ones made. The families carry the commands: menus gather their
 * entries from them, canvas releases go to the tool commands, and the window's methods delegate to
 * them. UpdateProg brings the swatches, title and status panels in line with the painting. Closing
 * asks to save, stores the tool windows' layout and hides them.
 */
#include "app/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/commands/FileCommands.h"
#include "app/commands/HistoryCommands.h"
#include "app/commands/ImageCommands.h"
#include "app/commands/PrintCommands.h"
#include "app/commands/RecoveryCommands.h"
#include "app/commands/SelectCommands.h"
#include "app/commands/StyleBars.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "app/commands/ViewCommands.h"
#include "app/MainMenus.h"
#include "canvas/CanvasWidget.h"
#include "canvas/Replay.h"
#include "common/Artwork.h"
#include "common/BitmapImage.h"
#include "common/CommandGuard.h"
#include "common/ModalsOnTop.h"
#include "common/ShownText.h"
#include "common/SidewaysScrollArea.h"

namespace dotsmith::ui {

namespace {
// The same blue draws the canvas frame's border and fills the panel's label.
const QColor kSkyBlue(166, 202, 240);
// Used both for the swatch labels' size and for the pixmaps painted into them.
constexpr int kSwatchSize = 41;
// BuildStatusBar reads one width per status panel, so this needs at least as many entries as
// statusPanels_ has.
constexpr std::array<int, 4> kStatusPanelWidths = {75, 25, 100, 50};
}  // namespace

// "/pictures/cat.png" gives "cat.png"; a path with no slash gives lastIndexOf -1, and mid(0) is
// the whole path.
QString FileNamePart(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// owner_ is made before the body runs, so it is the window's first child.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), owner_(new PaintingOwner(this, this)) {
    setObjectName("MainForm");
    setWindowIcon(ApplicationIcon());
    setGeometry(307, 135, 756, 602);
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);
    // The starting painting is set up first, because the canvas widget is built on it.
    SetUpStartingPainting(Painting());
    BuildWorkArea();
    // Comes after the work area, whose scroll area it puts in the central layout.
    BuildColourPanel();
    BuildStatusBar();
    // The families have to exist before the menus and before SelectTool, which goes through
    // tools_.
    ComposeFamilies();
    BuildMenus();
    SelectTool(Painting().Shape);
    owner_->Refresh({});
    setAcceptDrops(true);
    // Cleared before ResetHistory, so history starts from an unmodified painting.
    Painting().Picture().SetModified(false);
    UpdateProg();
    owner_->ResetHistory();
    connect(owner_, &PaintingOwner::documentChanged, this, &TMainForm::UpdateProg);
    // Installed on the whole application, so every dialog passes through this filter.
    qApp->installEventFilter(new ModalsOnTop(this));
    windows_->Start();
}

// The families go first, last made first: the tool windows' background work
// reads the painting, and the painting's owner is the window's first child.
TMainForm::~TMainForm() {
    Painting().SetHost(nullptr);
    // Deleted in reverse of creation, so later families go before the ones made earlier.
    for (auto family = families_.rbegin(); family != families_.rend(); ++family) delete *family;
}

// The families of commands, in the order their menu entries are laid out
// where they share a place. A new family is one more line here.
void TMainForm::ComposeFamilies() {
    // Made outside the list so that it can be created first while its entries are laid out last.
    styles_ = new StyleBars(*this);
    families_ = {
        files_ = new FileCommands(*this),
        NewScreenshotCommands(*this),
        history_ = new HistoryCommands(*this),
        image_ = new ImageCommands(*this),
        NewAdjustCommands(*this),
        windows_ = new ToolWindowCommands(*this),
        recovery_ = new RecoveryCommands(*this),
        view_ = new ViewCommands(*this),
        printing_ = new PrintCommands(*this),
        tools_ = new ToolCommands(*this),
        select_ = new SelectCommands(*this),
        NewTextCommands(*this),
        NewHelpCommands(*this),
        styles_,
    };
}

void TMainForm::BuildMenus() {
    std::vector<MenuCommand> commands;
    for (CommandFamily* family : families_) {
        // Commands are moved out of each family's list, in family order, into one list for the
        // menus.
        for (MenuCommand& command : family->MenuCommands()) commands.push_back(std::move(command));
    }
    AddMenus(*this, std::move(commands));
}

void TMainForm::BuildWorkArea() {
    paintingView_ = new CanvasWidget(Painting());
    paintingView_->setObjectName("Painting");
    // Each finished gesture on the canvas goes to the tool commands.
    paintingView_->onReleased = [this] { tools_->GestureReleased(); };
    owner_->SetView(*paintingView_);

    // The frame hugs the painting: a 2-pixel sky-blue border around it.
    auto* frame = new QFrame;
    frame->setObjectName("BBox");
    frame->setStyleSheet(QString("#BBox { border: 2px solid %1; }").arg(kSkyBlue.name()));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    // A fixed-size layout makes the frame the canvas's size plus the 2-pixel margins, whatever the
    // space around it.
    frameLayout->setSizeConstraint(QLayout::SetFixedSize);
    frameLayout->addWidget(paintingView_);

    auto* workArea = new QWidget;
    auto* workLayout = new QVBoxLayout(workArea);
    workLayout->setContentsMargins(2, 2, 0, 0);
    // Top-left alignment keeps the frame from stretching; the dark work area fills the rest.
    workLayout->addWidget(frame, 0, Qt::AlignLeft | Qt::AlignTop);

    scrollBox_ = new SidewaysScrollArea;
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setFrameShape(QFrame::NoFrame);
    scrollBox_->setBackgroundRole(QPalette::Dark);
    // The work area is at least as large as the viewport, so the dark fill covers it all.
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
    // Offset 16 pixels down and right from the foreground swatch, so the two overlap.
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
    // The scroll area takes all spare width; the colour panel stays 74 pixels wide.
    layout->addWidget(scrollBox_, 1);
    layout->addWidget(panel);
    setCentralWidget(central);
}

void TMainForm::BuildStatusBar() {
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        // Minimum widths; the bar may give panels more room.
        panel->setMinimumWidth(kStatusPanelWidths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        statusPanels_[i] = panel;
        // The last panel takes the rest of the bar.
        statusBar()->addWidget(panel, i + 1 == statusPanels_.size() ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(true);
}

// Null when no action has that name; CommandStepName uses the result without checking, so it needs
// a name that exists.
QAction* TMainForm::MenuAction(const char* objectName) const { return findChild<QAction*>(objectName); }

QString TMainForm::CommandStepName(const char* objectName) const {
    QString caption = MenuAction(objectName)->text().remove('&');
    // "&Save As..." becomes "Save As".
    if (caption.endsWith("...")) caption.chop(3);
    return caption;
}

// at() throws for a panel number outside the array.
QString TMainForm::StatusText(int panel) const { return statusPanels_.at(size_t(panel))->text(); }

void TMainForm::PaintSwatches() {
    const auto paint = [](QLabel* swatch, Colour colour) {
        QPixmap pixmap(kSwatchSize, kSwatchSize);
        QPainter p(&pixmap);
        p.setPen(Qt::black);
        p.setBrush(ToQColor(colour));
        // A 1-pixel pen around 0..40 covers exactly the 41 pixels, so the black outline fits
        // inside the pixmap.
        p.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
        // Painting ends before the pixmap is handed to the label.
        p.end();
        swatch->setPixmap(pixmap);
    };
    paint(foreSwatch_, foreColour_);
    paint(backSwatch_, backColour_);
}

void TMainForm::UpdateProg() {
    PaintSwatches();
    const QString name = DocumentName();
    // The title shows only the file name part; panel 3 shows the whole name.
    setWindowTitle(QString("Dotsmith :: %1").arg(ShownText(FileNamePart(name))));
    // Panel 0 flags a modified painting, and panel 2 shows the current tool's shape.
    statusPanels_[0]->setText(Painting().Picture().Modified() ? "[Modified]" : "");
    statusPanels_[2]->setText(QString("%1:: %2").arg("Tool", QString::fromStdString(Painting().Shape)));
    statusPanels_[3]->setText(ShownText(name));
}

void TMainForm::SelectTool(const std::string& toolName) { tools_->SelectTool(toolName); }

void TMainForm::ShowMessage(const std::string& text) {
    // The canvas's or a tool window's: shown over the one in use.
    QWidget* active = QApplication::activeWindow();
    // Falls back to the main window when the application has no active window.
    ShowMessageOver(active ? active : this, QMessageBox::Information, windowTitle(), QString::fromStdString(text));
}

void TMainForm::WarpPointer(Point picturePoint) { paintingView_->WarpPointer(picturePoint); }

void TMainForm::Clicked() { UpdateProg(); }

// Status panel 1 shows where the pointer is on the picture.
void TMainForm::PointerMoved(ShiftState, int x, int y) { statusPanels_[1]->setText(QString("%1, %2").arg(x).arg(y)); }

// The lvalue overload hands over a copy; the rvalue one passes the picture on as is.
void TMainForm::ShowPreview(const Bitmap& picture) { windows_->ShowPreview(Bitmap(picture)); }
void TMainForm::ShowPreview(Bitmap&& picture) { windows_->ShowPreview(std::move(picture)); }
void TMainForm::ShowWindow(CanvasWindow which) { windows_->ShowWindow(which); }

void TMainForm::closeEvent(QCloseEvent* event) {
    // When the save question is cancelled or the save fails, the window stays open.
    if (!files_->AskToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    // The layout is stored before the tool windows are hidden, so it records the ones that were
    // open.
    windows_->SaveLayout();
    // The tool windows go with the main window, so that closing it ends the
    // program whichever of them are open.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only children that are windows of their own are hidden; widgets inside the main window
        // are left alone.
        if (child->isWindow()) child->hide();
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags carrying URLs are accepted, so only those reach dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The document commands load the first local file dropped.
    files_->DropFiles(event->mimeData()->urls());
}

}  // namespace dotsmith::ui
