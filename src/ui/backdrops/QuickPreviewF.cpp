/*
 * Runs the preview tool window: a fixed strip holding the use button beside a PictureArea that
 * paints the window's picture_ by reference, so ShowPicture only swaps the bitmap and repaints.
 * The fit flag lives in PictureArea and is reached by casting image1_. Turning fitting on, or a
 * picture arriving while it is on, grows the window within its screen. The use button draws the
 * picture onto the canvas, hides the window and then calls onUsed.
 */
#include "backdrops/QuickPreviewF.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QAction>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "canvas/DrawImage.h"
#include "common/Artwork.h"
#include "common/BitmapImage.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

namespace {

// Added to the picture width wherever the window is sized: 276 + 24 gives the opening width of
// 300.
constexpr int kPanelWidth = 24;
// The picture area's design size; with the strip the window opens at 300 x 309.
constexpr QSize kImageSize(276, 309);
constexpr QPoint kFirstPlace(313, 201);

// The use button's glyph: an arrow dropping into a framed picture.
void DrawUseGlyph(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(2.5, 6.5, 11, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 150, 60));
    p.drawPolygon(QPolygonF({{8, 13}, {4, 8}, {6.5, 8}, {6.5, 1}, {9.5, 1}, {9.5, 8}, {12, 8}}));
}

// Shows the preview's picture at natural size from the top-left corner,
// clipped by the window, or whole and scaled down to the area when fitting.
class PictureArea : public QWidget {
public:
    explicit PictureArea(const Bitmap& picture) : picture_(picture) {
        setObjectName("Image1");
        // paintEvent fills every exposed pixel itself, so the toolkit need not clear the area
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setBackgroundRole(QPalette::Dark);
        setAutoFillBackground(false);
    }

    bool fit = false;

    // Where the picture is drawn: its own size, or scaled to the area with
    // its proportions kept and never beyond 1:1.
    QRect PictureRect() const {
        const QSize natural(picture_.Width(), picture_.Height());
        if (!fit || natural.isEmpty() || size().isEmpty()) return QRect(QPoint(0, 0), natural);
        // boundedTo stops enlargement. A 800 x 600 picture in a 400 x 400 area becomes 400 x 300,
        // while a 100 x 50 picture stays 100 x 50.
        return QRect(QPoint(0, 0), natural.scaled(natural.boundedTo(size()), Qt::KeepAspectRatio));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const QRect target = PictureRect();
        // Unscaled, the picture starts at (0, 0), so the exposed rectangle serves as both source
        // and target and only that part is drawn.
        if (target.size() == QSize(picture_.Width(), picture_.Height())) {
            const QRect shown = event->rect() & target;
            if (!shown.isEmpty()) painter.drawImage(shown, ImageView(picture_), shown);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, ImageView(picture_));
    }

private:
    // Refers to the owner's bitmap, so each picture ShowPicture moves in shows without a copy.
    const Bitmap& picture_;
};

// image1_ is only ever made as a PictureArea in the constructor, which makes this cast hold.
PictureArea& Area(QWidget* image) { return *static_cast<PictureArea*>(image); }

}  // namespace

TQuickPreviewF::TQuickPreviewF(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent, kToolWindowFlags), canvas_(canvas) {
    SetUpToolWindow(*this, "QuickPreviewF", "Painting Preview");

    panel1_ = new QWidget;
    panel1_->setObjectName("Panel1");
    panel1_->setFixedWidth(kPanelWidth);
    btnUse_ = new QToolButton(panel1_);
    btnUse_->setObjectName("btnUse");
    btnUse_->setAutoRaise(true);
    btnUse_->setGeometry(3, 3, 19, 18);
    btnUse_->setIcon(DrawnIcon(16, DrawUseGlyph));
    btnUse_->setToolTip(tr("Use: take this picture into the painting"));
    connect(btnUse_, &QToolButton::clicked, this, &TQuickPreviewF::btnUseClick);

    image1_ = new PictureArea(picture_);
    fitToScreen_ = new QAction(tr("&Fit to Screen"), this);
    fitToScreen_->setObjectName("PreviewFit");
    fitToScreen_->setCheckable(true);
    fitToScreen_->setShortcut(QKeySequence(Qt::Key_F));
    fitToScreen_->setShortcutContext(Qt::WindowShortcut);
    connect(fitToScreen_, &QAction::toggled, this, &TQuickPreviewF::SetFitToScreen);
    addAction(fitToScreen_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1_);
    // Stretch 1 hands every width beyond the strip's fixed 24 to the picture.
    layout->addWidget(image1_, 1);
    FormCreate();
    move(kFirstPlace);
}

void TQuickPreviewF::FormCreate() { resize(kImageSize.width() + kPanelWidth, kImageSize.height()); }

bool TQuickPreviewF::FitToScreen() const { return Area(image1_).fit; }

void TQuickPreviewF::SetFitToScreen(bool fit) {
    // When called directly, setChecked emits toggled, which re-enters this method and does the
    // work. The equality check then stops the outer call from doing it twice.
    fitToScreen_->setChecked(fit);
    if (Area(image1_).fit == fit) return;
    Area(image1_).fit = fit;
    if (fit) GrowToPicture();
    image1_->update();
}

void TQuickPreviewF::GrowToPicture() {
    const QScreen* screen = this->screen();
    if (!screen || picture_.IsEmpty()) return;
    const QRect available = screen->availableGeometry();
    // The title bar and borders, subtracted from the screen's room so the whole frame fits.
    const QSize frame = frameGeometry().size() - size();
    // The window only grows here. A 1920 x 1080 picture on 1920 x 1040 available with a 16 x 39
    // frame asks 1944 x 1080 and gets 1904 x 1001.
    const QSize wanted = QSize(picture_.Width() + kPanelWidth, picture_.Height()).expandedTo(size());
    const QSize room = available.size() - frame;
    resize(wanted.boundedTo(room));
    // Keep the whole window on the screen it is on.
    QRect placed = frameGeometry();
    // Right and bottom edges are pulled in before left and top are pushed out, so the top-left
    // corner is kept on screen.
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    move(placed.topLeft());
}

void TQuickPreviewF::ShowPicture(Bitmap picture) {
    // The parameter is the caller's copy, moved in.
    picture_ = std::move(picture);
    if (FitToScreen()) GrowToPicture();
    show();
    raise();
    image1_->repaint();
}

void TQuickPreviewF::btnUseClick() {
    canvas_.Canvas().Draw(0, 0, picture_);
    hide();
    if (onUsed) onUsed();
}

void TQuickPreviewF::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Only the strip shows this fill; the picture area paints itself.
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

}  // namespace dotsmith::ui
