/*
 * Runs an on-canvas text box that is both a pointer tool and a canvas overlay. A press and release
 * on the canvas opens the box through OpenAt, which registers it as the owner's pending edit. Keys
 * and input-method events then edit text_, with anchor_ and cursor_ as the two ends of the chosen
 * range. Each edit calls Rerender, which turns the renderer's coverage image into ink-coloured
 * pixels for Paint. Commit renders text_ again into the painting and records a "Text" undo step;
 * Cancel only closes the box.
 */
#include "text/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "canvas/CanvasWidget.h"
#include "text/TextOptions.h"

namespace dotsmith::ui {

TextBox::TextBox(PaintingOwner& owner, const TextOptions& options, std::function<Colour()> ink,
                 std::function<Colour()> paper)
    : owner_(owner), options_(options), ink_(std::move(ink)), paper_(std::move(paper)) {
    owner_.View().AddOverlay(*this);
}

TextBox::~TextBox() {
    // An open box is the owner's pending edit, so the owner is handed null before this object
    // goes.
    if (open_) owner_.SetPendingEdit(nullptr);
    owner_.View().RemoveOverlay(*this);
}

void TextBox::OpenAt(Point at, int width) {
    // A new renderer is made per opening so that it takes the current text style; Restyle does the
    // same while the box is open.
    renderer_ = std::make_unique<TextRenderer>(options_.Style());
    open_ = true;
    at_ = at;
    boxWidth_ = width;
    text_.clear();
    preedit_.clear();
    // anchor_ is the fixed end of the chosen range and cursor_ the moving end; when they are
    // equal, nothing is chosen.
    cursor_ = anchor_ = 0;
    owner_.SetPendingEdit(this);
    // Focus goes to the view so that typing reaches the box.
    owner_.View().setFocus();
    Rerender();
}

void TextBox::Close() {
    open_ = false;
    text_.clear();
    preedit_.clear();
    image_ = {};
    shown_ = {};
    owner_.View().OverlayChanged(*this);
}

void TextBox::Restyle() {
    if (!open_) return;
    renderer_ = std::make_unique<TextRenderer>(options_.Style());
    Rerender();
}

QString TextBox::Shown() const {
    // The preedit text is spliced in for display only: text "ab", cursor 1 and preedit "x" show as
    // "axb".
    QString shown = text_;
    shown.insert(cursor_, preedit_);
    return shown;
}

void TextBox::Rerender() {
    image_ = renderer_->Render(Shown().toStdString(), boxWidth_);
    const Colour ink = ColorToRGB(ink_());
    shown_ = QImage(image_.width, image_.height, QImage::Format_ARGB32);
    for (int y = 0; y < image_.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        // Each pixel takes the ink colour with the coverage as its alpha, so coverage 128 gives
        // half-transparent ink.
        for (int x = 0; x < image_.width; ++x) row[x] = qRgba(RedOf(ink), GreenOf(ink), BlueOf(ink), image_.At(x, y));
    }
    owner_.View().OverlayChanged(*this);
}

void TextBox::Commit() {
    if (!open_) return;
    // Empty text draws nothing and makes no undo step; the box only closes.
    const bool written = !text_.isEmpty();
    if (written) {
        // Renders text_ without the preedit, so unfinished input-method text is not drawn into the
        // painting.
        const TextImage text = renderer_->Render(text_.toStdString(), boxWidth_);
        DrawTextImage(owner_.Canvas().Picture(), at_, text, ink_(),
                      options_.FilledBox() ? std::optional<Colour>(paper_()) : std::nullopt);
    }
    Close();
    if (written) owner_.CommitStep(QObject::tr("Text"));
}

void TextBox::Cancel() { Close(); }

// ---- the pointer

QRectF TextBox::BoxArea() const {
    // Sized from the layout box, not the rendered image, whose origin may sit outside the box.
    return QRectF(at_.x, at_.y, image_.layoutBox.Width(), image_.layoutBox.Height());
}

bool TextBox::OnSizeGrip(const CanvasPointer& pointer) const {
    const double zoom = owner_.View().Zoom();
    const QRectF box = BoxArea();
    // The horizontal distance is scaled to screen pixels, so the grip keeps its reach at any zoom.
    return std::abs(pointer.pictureX - box.right()) * zoom <= kGrip && pointer.pictureY >= box.top() &&
           pointer.pictureY <= box.bottom();
}

bool TextBox::OnFrame(const CanvasPointer& pointer) const {
    // kGrip screen pixels expressed in picture units; the frame is a band reaching that far to
    // either side of the box edge.
    const double reach = kGrip / owner_.View().Zoom();
    const QRectF outer = BoxArea().adjusted(-reach, -reach, reach, reach);
    const QRectF inner = BoxArea().adjusted(reach, reach, -reach, -reach);
    const QPointF p(pointer.pictureX, pointer.pictureY);
    return outer.contains(p) && !inner.contains(p);
}

void TextBox::Press(const CanvasPointer& pointer) {
    if (pointer.button != Qt::LeftButton) return;
    start_ = pointer;
    startAt_ = at_;
    // Sizing starts from the laid-out width rather than boxWidth_.
    startWidth_ = image_.layoutBox.Width();
    if (!open_) {
        // With no box open, the press only starts a placement; the box opens on release.
        gesture_ = Gesture::Place;
        return;
    }
    // The grip is tested before the frame because the grip lies on the frame band's right edge.
    if (OnSizeGrip(pointer)) {
        gesture_ = Gesture::SizeBox;
    } else if (OnFrame(pointer)) {
        gesture_ = Gesture::MoveBox;
    } else if (BoxArea().contains(QPointF(pointer.pictureX, pointer.pictureY))) {
        MoveCursor(IndexAt(pointer.pictureX - at_.x, pointer.pictureY - at_.y), pointer.modifiers.testFlag(Qt::ShiftModifier));
        gesture_ = Gesture::None;
    } else {
        // A click outside puts the text into the painting.
        owner_.CommitPendingEdit();
        gesture_ = Gesture::None;
    }
}

void TextBox::Move(const CanvasPointer& pointer) {
    // Offsets are measured from the press and rounded to whole picture pixels.
    const int dx = int(std::lround(pointer.pictureX - start_.pictureX));
    const int dy = int(std::lround(pointer.pictureY - start_.pictureY));
    if (gesture_ == Gesture::MoveBox) {
        at_ = {startAt_.x + dx, startAt_.y + dy};
        owner_.View().OverlayChanged(*this);
    } else if (gesture_ == Gesture::SizeBox) {
        // The width never goes below 1.
        boxWidth_ = std::max(1, startWidth_ + dx);
        Rerender();
    }
}

void TextBox::Release(const CanvasPointer& pointer) {
    if (pointer.button != Qt::LeftButton) return;
    if (std::exchange(gesture_, Gesture::None) != Gesture::Place) return;
    const Point from = start_.Pixel(), to = pointer.Pixel();
    // A drag wider than 2 pixels sets the box width; a narrower one gives 0. From x 10, releasing
    // at 12 gives 0, and releasing at 30 gives 20.
    const int width = std::abs(to.x - from.x) > 2 ? std::abs(to.x - from.x) : 0;
    // Taking the minimum corner lets the drag run in any direction.
    OpenAt({std::min(from.x, to.x), std::min(from.y, to.y)}, width);
}

Qt::CursorShape TextBox::Cursor(const CanvasPointer& pointer) const {
    if (!open_) return Qt::IBeamCursor;
    if (OnSizeGrip(pointer)) return Qt::SizeHorCursor;
    if (OnFrame(pointer)) return Qt::SizeAllCursor;
    return BoxArea().contains(QPointF(pointer.pictureX, pointer.pictureY)) ? Qt::IBeamCursor : Qt::ArrowCursor;
}

// ---- editing

int TextBox::Step(int from, int direction) const {
    int to = from + direction;
    // A character outside the basic plane is two units of the string: step over both.
    if (to > 0 && to < text_.size() && text_[to].isLowSurrogate()) to += direction;
    return std::clamp(to, 0, int(text_.size()));
}

// The search starts at index-1, so a caret just after '\n' counts as the start of the next line.
// In "ab\ncd", index 3 gives 3; with no newline, -1+1 gives 0.
int TextBox::LineStart(int index) const { return index == 0 ? 0 : int(text_.lastIndexOf('\n', index - 1)) + 1; }

int TextBox::LineEnd(int index) const {
    // Finds the next '\n' at or after index, or the text's end when there is none.
    const qsizetype end = text_.indexOf('\n', index);
    return end < 0 ? int(text_.size()) : int(end);
}

double TextBox::XOf(int index) const {
    const int start = LineStart(index);
    const auto width = [this](const QString& part) { return part.isEmpty() ? 0.0 : double(renderer_->LayoutBox(part.toStdString()).Width()); };
    const double lineWidth = width(text_.mid(start, LineEnd(index) - start));
    const double spare = image_.layoutBox.Width() - lineWidth;
    const TextAlign align = renderer_->Style().align;
    const double shift = align == TextAlign::Left ? 0 : align == TextAlign::Centre ? spare / 2 : spare;
    return shift + width(text_.mid(start, index - start));
}

int TextBox::IndexAt(double x, double y) const {
    const int line = std::max(0, int(y / renderer_->LineHeight()));
    int start = 0;
    for (int i = 0; i < line; ++i) {
        const int end = LineEnd(start);
        if (end >= text_.size()) break;
        start = end + 1;
    }
    int best = start;
    // Tries each caret stop on the line, stepping over surrogate pairs, and keeps the stop nearest
    // to x; a tie keeps the earlier stop.
    for (int index = start; index <= LineEnd(start); index = Step(index, 1)) {
        if (std::abs(XOf(index) - x) < std::abs(XOf(best) - x)) best = index;
        if (index == LineEnd(start)) break;
    }
    return best;
}

void TextBox::MoveCursor(int to, bool extend) {
    cursor_ = std::clamp(to, 0, int(text_.size()));
    if (!extend) anchor_ = cursor_;
    owner_.View().OverlayChanged(*this);
}

void TextBox::Insert(const QString& typed) {
    // Typing replaces the chosen range.
    if (HasSelection()) EraseSelectionOr(0);
    text_.insert(cursor_, typed);
    cursor_ += int(typed.size());
    anchor_ = cursor_;
    Rerender();
}

void TextBox::EraseSelectionOr(int direction) {
    int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
    if (from == to) {
        if (direction == 0) return;
        (direction < 0 ? from : to) = Step(cursor_, direction);
        if (from > to) std::swap(from, to);
    }
    text_.remove(from, to - from);
    cursor_ = anchor_ = from;
    Rerender();
}

bool TextBox::TakesKey(const QKeyEvent& event) const {
    // Alt combinations are never taken. With Ctrl, only A, C, V, X and Return/Enter are taken;
    // otherwise editing keys and printable text are.
    if (!open_ || event.modifiers().testFlag(Qt::AltModifier)) return false;
    static constexpr int kEditingKeys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_Delete,
                                           Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,    Qt::Key_Down,      Qt::Key_Home,
                                           Qt::Key_End};
    const int key = event.key();
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        return key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Return ||
               key == Qt::Key_Enter;
    }
    return std::find(std::begin(kEditingKeys), std::end(kEditingKeys), key) != std::end(kEditingKeys) ||
           (!event.text().isEmpty() && event.text()[0].isPrint());
}

void TextBox::Key(QKeyEvent& event) {
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const int key = event.key();
    if (key == Qt::Key_Escape) return owner_.CancelPendingEdit();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl) return owner_.CommitPendingEdit();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return Insert("\n");
    if (key == Qt::Key_Backspace) return EraseSelectionOr(-1);
    if (key == Qt::Key_Delete) return EraseSelectionOr(1);
    // With a range chosen and no Shift, Left and Right collapse the range to its start or end
    // instead of stepping.
    if (key == Qt::Key_Left) return MoveCursor(HasSelection() && !shift ? std::min(anchor_, cursor_) : Step(cursor_, -1), shift);
    if (key == Qt::Key_Right) return MoveCursor(HasSelection() && !shift ? std::max(anchor_, cursor_) : Step(cursor_, 1), shift);
    if (key == Qt::Key_Home) return MoveCursor(LineStart(cursor_), shift);
    if (key == Qt::Key_End) return MoveCursor(LineEnd(cursor_), shift);
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const double lineHeight = renderer_->LineHeight();
        const int line = int(text_.left(cursor_).count('\n'));
        return MoveCursor(IndexAt(XOf(cursor_), (line + (key == Qt::Key_Up ? -1 : 1) + 0.5) * lineHeight), shift);
    }
    if (ctrl && key == Qt::Key_A) {
        anchor_ = 0;
        // Select all: the anchor goes to 0 and the caret to the end.
        return MoveCursor(int(text_.size()), true);
    }
    if (ctrl && (key == Qt::Key_C || key == Qt::Key_X)) {
        if (!HasSelection()) return;
        // Copies the chosen range; Ctrl+X then erases it.
        QApplication::clipboard()->setText(text_.mid(std::min(anchor_, cursor_), std::abs(anchor_ - cursor_)));
        if (key == Qt::Key_X) EraseSelectionOr(0);
        return;
    }
    if (ctrl && key == Qt::Key_V) return Insert(QApplication::clipboard()->text());
    const QString typed = event.text();
    if (!ctrl && !typed.isEmpty() && typed[0].isPrint()) Insert(typed);
}

void TextBox::InputMethod(QInputMethodEvent& event) {
    preedit_ = event.preeditString();
    // Committed input goes through Insert, which renders; otherwise only the changed preedit needs
    // rendering.
    if (!event.commitString().isEmpty()) {
        Insert(event.commitString());
    } else {
        Rerender();
    }
}

// ---- showing

QRect TextBox::Bounds(const CanvasWidget& view) const {
    if (!open_) return {};
    const double zoom = view.Zoom();
    Rect area = TextImageArea(at_, image_, true);
    // The layout box is added with one more column for the frame and a height of at least 1, so an
    // empty box still has an area. The 6 widget pixels of margin on each side leave room for the
    // grip and the frame.
    area = Union(area, {at_.x, at_.y, at_.x + image_.layoutBox.Width() + 1, at_.y + std::max(image_.layoutBox.Height(), 1)});
    return QRectF(area.left * zoom, area.top * zoom, area.Width() * zoom, area.Height() * zoom).toAlignedRect().adjusted(-6, -6, 6, 6);
}

void TextBox::Paint(QPainter& painter, const CanvasWidget& view) const {
    if (!open_) return;
    const double zoom = view.Zoom();
    const auto widget = [zoom](const QRectF& r) { return QRectF(r.left() * zoom, r.top() * zoom, r.width() * zoom, r.height() * zoom); };
    const QRectF box = BoxArea();
    painter.save();
    if (options_.FilledBox()) {
        const Colour paper = ColorToRGB(paper_());
        const int m = image_.boxMargin;
        painter.fillRect(widget(box.adjusted(-m, -m, m, m)), QColor(RedOf(paper), GreenOf(paper), BlueOf(paper)));
    }
    // Highlight of the chosen characters, line by line.
    if (HasSelection()) {
        const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
        // Walks each line the range touches. A line is shaded where the range crosses it, or fully
        // when the range starts at the line's start and runs past its end, so chosen empty lines
        // still show. Each shaded part is at least 3 pixels wide.
        for (int start = LineStart(from); start <= to;) {
            const int end = LineEnd(start);
            const int a = std::max(from, start), b = std::min(to, end);
            const int line = int(text_.left(start).count('\n'));
            const double lineHeight = renderer_->LineHeight();
            if (b > a || (a == start && to > end)) {
                painter.fillRect(widget(QRectF(at_.x + XOf(a), at_.y + line * lineHeight, std::max(XOf(b) - XOf(a), 3.0), lineHeight)),
                                 QColor(80, 140, 255, 90));
            }
            if (end >= text_.size()) break;
            start = end + 1;
        }
    }
    // The rendered image sits at at_ offset back by its origin, so glyph parts outside the layout
    // box land in place.
    const QPointF imageCorner((at_.x - image_.originX) * zoom, (at_.y - image_.originY) * zoom);
    painter.drawImage(QRectF(imageCorner, QSizeF(image_.width * zoom, image_.height * zoom)), shown_);
    QPen frame(QColor(40, 40, 40), 1, Qt::DashLine);
    // A cosmetic pen stays one screen pixel wide at any zoom.
    frame.setCosmetic(true);
    painter.setPen(frame);
    painter.drawRect(widget(box.adjusted(-1, -1, 1, 1)));
    // The caret, and the grip that sizes the box.
    const int line = int(text_.left(cursor_).count('\n'));
    const double caretX = (at_.x + XOf(cursor_)) * zoom;
    const double lineHeight = renderer_->LineHeight() * zoom;
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    // The caret spans the height of the cursor's line.
    painter.drawLine(QPointF(caretX, (at_.y) * zoom + line * lineHeight), QPointF(caretX, at_.y * zoom + (line + 1) * lineHeight));
    painter.setBrush(Qt::white);
    // The grip square is centred on the box's right edge at mid-height.
    painter.drawRect(QRectF(box.right() * zoom - kGrip + 1, (box.center().y()) * zoom - kGrip, 2 * kGrip, 2 * kGrip));
    painter.restore();
}

}  // namespace dotsmith::ui
