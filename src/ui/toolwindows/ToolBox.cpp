/*
 * Builds the floating tool box: a freehand button and three split buttons for lines, shapes and
 * solids, each with a menu of variants and one-letter keys. A split button's face shows one
 * variant at a time. Choosing a menu entry selects that tool and puts it on the face, while
 * pressing the face selects whichever variant it shows. The box filters its buttons' tooltip
 * events to add the shown variant's key, and each click ends by asking the main form to update.
 */
#include "toolwindows/ToolBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QToolBar>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"

namespace dotsmith::ui {

namespace {

using G = ToolGlyph;
// Each menu in entry order; the first entry is what its button shows at first.
constexpr ToolVariant kLines[] = {
    {G::Line, "line", "Line", "Line", 'L'},
    {G::Polyline, "polyline", "Polyline", "Polyline", 'Y'},
    {G::Bezier, "bezier", "Bezier", "Bezier", 'B'},
    {G::Arc, "arc", "arc", "Arc", 'A'},
};
// Entry order matters: SplitButtonClick maps a menu entry to its variant by position, and the
// first entry sets the face.
constexpr ToolVariant kShapes[] = {
    {G::Rectangle, "rectangle", "Rectangle", "Rectangle", 'R'},
    {G::RoundRect, "roundrect", "Round Rectangle", "Rounded Rectangle", 'O'},
    {G::Triangle, "triangle", "Triangle", "Triangle", 'T'},
    {G::Ellipse, "ellipse", "Ellipse", "Ellipse", 'E'},
};
constexpr ToolVariant kThreeD[] = {
    {G::Cone, "cone", "Cone", "Cone", 'C'},
    {G::Globe, "globe", "Globe", "Globe", 'G'},
};
// The pencil has no menu, so its key is kept apart from the variant tables.
constexpr char kPencilKey = 'P';

// A key that works while the main window or the tool box is the active
// window; text fields still take the letter as typing, and an open menu its
// own keys.
void GiveKey(QAction* action, char key, QWidget& mainWindow, QWidget& toolBox) {
    // A single-letter sequence, added to both windows so that it fires while either is active.
    action->setShortcut(QKeySequence(QChar(key)));
    action->setShortcutContext(Qt::WindowShortcut);
    mainWindow.addAction(action);
    toolBox.addAction(action);
}

const QPoint kFirstPosition(129, 359);
constexpr int kButtonHeight = 24;
constexpr int kSeparatorWidth = 8;

}  // namespace

TToolBox::TToolBox(TMainForm& mainForm)
    : QWidget(&mainForm, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mainForm_(mainForm) {
    setObjectName("ToolBox");
    setFont(QFont("Segoe UI", 9));

    shapeBar_ = new QToolBar("Tool Bar", this);
    shapeBar_->setObjectName("ShapeBar");
    // The separator width reaches the bar through the style sheet.
    shapeBar_->setStyleSheet(QString("QToolBar#ShapeBar { border: 1px solid palette(mid); }"
                                     "QToolBar#ShapeBar::separator { width: %1px; }")
                                 .arg(kSeparatorWidth));
    shapeBar_->setIconSize(QSize(16, 16));

    mbPencil_ = AddButton("MbPencil", G::Freehand, "Freehand");
    connect(mbPencil_, &QToolButton::clicked, this, [this] { MbPencilClick(mbPencil_); });
    auto* pencilKey = new QAction(this);
    // The pencil gets its own action to carry its key, since its button has no menu.
    GiveKey(pencilKey, kPencilKey, mainForm_, *this);
    connect(pencilKey, &QAction::triggered, this, [this] { MbPencilClick(mbPencil_); });
    shapeBar_->addSeparator();
    AddSplitButton(mbLine_, "MbLine", "Lines", kLines, &TToolBox::MbLineClick);
    shapeBar_->addSeparator();
    AddSplitButton(mbRectangle_, "MbRectangle", "Shapes", kShapes, &TToolBox::MbRectangleClick);
    shapeBar_->addSeparator();
    AddSplitButton(mbCone_, "MbCone", "ThreeD", kThreeD, &TToolBox::MbConeClick);

    // The window hugs its tool bar.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize makes the window take its tool bar's size and follow it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(shapeBar_);
    move(kFirstPosition);
    FormCreate();
}

void TToolBox::FormCreate() { setWindowTitle("Tool Box"); }

QToolButton* TToolBox::AddButton(const char* name, ToolGlyph glyph, const char* hint) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(ToolGlyphIcon(glyph));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedHeight(kButtonHeight);
    // Every button's tooltips go through eventFilter so the key letter can be added.
    button->installEventFilter(this);
    shapeBar_->addWidget(button);
    return button;
}

void TToolBox::AddSplitButton(SplitButton& split, const char* name, const char* menuName,
                              std::span<const ToolVariant> variants,
                              void (TToolBox::*handler)(QObject*)) {
    const ToolVariant& first = variants.front();
    split.button = AddButton(name, first.glyph, first.hint);
    // The face sends clicked, while the arrow beside it opens the menu.
    split.button->setPopupMode(QToolButton::MenuButtonPopup);
    split.menu = new QMenu(this);
    split.menu->setObjectName(menuName);
    // The span views a static variant table, so it stays valid for the program's life.
    split.variants = variants;
    split.glyph = first.glyph;
    for (const ToolVariant& variant : variants) {
        QAction* entry = split.menu->addAction(variant.entry);
        GiveKey(entry, variant.key, mainForm_, *this);
        // Each entry passes itself as sender, so the handler can find its position in the menu.
        connect(entry, &QAction::triggered, this, [this, handler, entry] { (this->*handler)(entry); });
    }
    split.button->setMenu(split.menu);
    connect(split.button, &QToolButton::clicked, this,
            [this, handler, button = split.button] { (this->*handler)(button); });
}

void TToolBox::ShowVariant(SplitButton& split, const ToolVariant& variant) {
    // The glyph ties the face to its variant; SplitButtonClick and ShownTip look the variant up by
    // it.
    split.glyph = variant.glyph;
    split.button->setIcon(ToolGlyphIcon(variant.glyph));
    split.button->setToolTip(variant.hint);
}

// The face repeats the variant its glyph shows; an entry selects its variant
// and makes the button show it.
void TToolBox::SplitButtonClick(SplitButton& split, QObject* sender) {
    const auto& variants = split.variants;
    if (sender == split.button) {
        // For example, after Ellipse is chosen from the Shapes menu, pressing the face selects
        // Ellipse again.
        const auto shown = std::find_if(variants.begin(), variants.end(),
                                        [&](const ToolVariant& v) { return v.glyph == split.glyph; });
        if (shown != variants.end()) mainForm_.SelectTool(shown->tool);
    } else {
        const auto entries = split.menu->actions();
        // A sender that is not one of the menu's actions gives -1 and selects nothing; the bound
        // also covers a menu longer than the table.
        const qsizetype index = entries.indexOf(qobject_cast<QAction*>(sender));
        if (index >= 0 && size_t(index) < variants.size()) {
            const ToolVariant& chosen = variants[size_t(index)];
            mainForm_.SelectTool(chosen.tool);
            ShowVariant(split, chosen);
        }
    }
    // Runs after every click, whether or not a tool was chosen.
    mainForm_.UpdateProg();
}

void TToolBox::MbPencilClick(QObject*) {
    mainForm_.SelectTool("freehand");
    mainForm_.UpdateProg();
}

void TToolBox::MbLineClick(QObject* sender) { SplitButtonClick(mbLine_, sender); }
void TToolBox::MbRectangleClick(QObject* sender) { SplitButtonClick(mbRectangle_, sender); }
void TToolBox::MbConeClick(QObject* sender) { SplitButtonClick(mbCone_, sender); }

QString TToolBox::ShownTip(QToolButton* button) const {
    // A button that is not one of the split buttons, so the pencil, keeps the pencil key.
    char key = kPencilKey;
    for (const SplitButton* split : {&mbLine_, &mbRectangle_, &mbCone_}) {
        if (split->button != button) continue;
        for (const ToolVariant& variant : split->variants) {
            if (variant.glyph == split->glyph) key = variant.key;
        }
    }
    // The Rectangle face, for example, shows "Rectangle (R)"; the text is the hint ShowVariant
    // last set.
    return QString("%1 (%2)").arg(button->toolTip(), QChar(key));
}

bool TToolBox::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    // Only tooltip events on tool buttons are taken; everything else goes on as usual.
    if (event->type() != QEvent::ToolTip || !button) return QWidget::eventFilter(watched, event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ShownTip(button), button);
    // Returning true stops the default tooltip, which would show the hint without its key.
    return true;
}

void TToolBox::FormClose() { mainForm_.Windows().ToolBoxClosed(); }

// Closing only hides the window; the main window then makes a fresh one the
// next time the user asks for the tool box.
void TToolBox::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

}  // namespace dotsmith::ui
