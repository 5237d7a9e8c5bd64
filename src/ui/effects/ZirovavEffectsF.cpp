/*
 * Builds the effects tool window: a tree built from kEffectCommands and four scroll bars, each of
 * whose changes reruns the selected effect. Each tree node stores its effect number under
 * kEffectRole, and kNoEffect marks groups that run nothing. Clicking a node (EListClick) sets the
 * main slider's range and position from the command's table entry and refreshes every slider's
 * tip. The tips describe positions according to the selected command. EBarChange captures the
 * whole picture, copies the work bitmap and the slider values, and hands a run to LatestJob. The
 * closure that the run returns calls ShowOutcome, which puts the result into the canvas preview
 * and tells onPreviewShown.
 */
#include "effects/ZirovavEffectsF.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include <memory>
#include <optional>

#include "canvas/DrawImage.h"
#include "common/BitmapImage.h"
#include "common/SliderValueTip.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

namespace {

// Stored on group nodes that run nothing and returned when no node is current; callers test for
// number < 0.
constexpr int kNoEffect = -1;
constexpr int kEffectRole = Qt::UserRole;
// Two group nodes act as the first effect when clicked; the others do nothing.
constexpr const char* kGroupsActingAsContrast[] = {"Ripple", "Texturize"};

// A group named in the list gets 0, so clicking it behaves like clicking effect 0; any other group
// gets kNoEffect.
int GroupEffectNumber(const QString& group) {
    for (const char* name : kGroupsActingAsContrast) {
        if (group == name) return 0;
    }
    return kNoEffect;
}

// With no image on the clipboard this gives nullopt, and the effect's context then receives a null
// clipboard pointer.
std::optional<Bitmap> ClipboardBitmap() {
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull()) return std::nullopt;
    return BitmapFromImage(image);
}

}  // namespace

TZirovavEffectsF::TZirovavEffectsF(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent, kToolWindowFlags), canvas_(canvas) {
    SetUpToolWindow(*this, "ZirovavEffectsF", "Painting Effects...");
    setFixedSize(180, 303);

    eTree_ = new QTreeWidget(this);
    eTree_->setObjectName("ETree");
    eTree_->setGeometry(13, 7, 131, 224);
    eTree_->setHeaderHidden(true);
    eTree_->setIndentation(19);
    eTree_->setMouseTracking(true);  // hot tracking
    eTree_->setStyleSheet("QTreeWidget { background: white; color: black; }");
    BuildTree();
    connect(eTree_, &QTreeWidget::itemClicked, this, &TZirovavEffectsF::EListClick);

    // eBar's 0..100 range is replaced per effect by SetEffectRange; cx and cy get the painting's
    // size in CentreRotationSliders; extra keeps 1..300.
    eBar_ = AddSlider(Qt::Vertical, "EBar", {152, 7, 20, 176}, 0, 100);
    extraBar_ = AddSlider(Qt::Horizontal, "extrabar", {13, 239, 118, 15}, 1, 300);
    cxBar_ = AddSlider(Qt::Horizontal, "cxbar", {13, 259, 118, 15}, 0, 100);
    cyBar_ = AddSlider(Qt::Horizontal, "cybar", {13, 281, 118, 15}, 0, 100);
    ShowValueTips(eBar_, [this](int position) { return Describe(&EffectCommand::ebarReads, position); });
    ShowValueTips(extraBar_, [this](int position) { return Describe(&EffectCommand::extraReads, position); });
    ShowValueTips(cxBar_, [this](int position) { return DescribePivot("x", position); });
    ShowValueTips(cyBar_, [this](int position) { return DescribePivot("y", position); });
    AddLabel("Label3", "turb", {138, 238});
    AddLabel("Label1", "rot cx", {137, 258});
    AddLabel("Label2", "rot cy", {137, 282});
}

// The tree follows the effect numbers: a group node appears where its first
// effect does, so the numbers read in display order.
void TZirovavEffectsF::BuildTree() {
    QTreeWidgetItem* group = nullptr;
    // A new group node is made only when the group name differs from the last one made. Entries
    // "Wave/A", "Wave/B" share one node, but "Wave/A", "Ripple", "Wave/B" give two "Wave" nodes,
    // because a top-level entry clears group.
    for (int number = 0; number < kEffectCount; ++number) {
        const QString path = QString::fromUtf8(kEffectCommands[size_t(number)].treePath.data(),
                                               qsizetype(kEffectCommands[size_t(number)].treePath.size()));
        // Only the first slash splits, so "A/B/C" becomes group "A" with child "B/C".
        const int slash = path.indexOf('/');
        QTreeWidgetItem* node = nullptr;
        if (slash < 0) {
            group = nullptr;
            node = new QTreeWidgetItem(eTree_, {path});
        } else {
            const QString groupName = path.left(slash);
            if (!group || group->text(0) != groupName) {
                group = new QTreeWidgetItem(eTree_, {groupName});
                // Groups carry a number too, so SelectedEffect needs no special case for them.
                group->setData(0, kEffectRole, GroupEffectNumber(groupName));
            }
            node = new QTreeWidgetItem(group, {path.mid(slash + 1)});
        }
        node->setData(0, kEffectRole, number);
    }
}

QScrollBar* TZirovavEffectsF::AddSlider(Qt::Orientation orientation, const char* name, QRect place, int minimum,
                                        int maximum) {
    auto* slider = new QScrollBar(orientation, this);
    slider->setObjectName(name);
    slider->setGeometry(place);
    slider->setRange(minimum, maximum);
    slider->setPageStep(0);
    // Every slider, not only eBar, reruns the selected effect through EBarChange.
    connect(slider, &QScrollBar::valueChanged, this, &TZirovavEffectsF::EBarChange);
    return slider;
}

void TZirovavEffectsF::AddLabel(const char* name, const char* caption, QPoint place) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->move(place);
}

QTreeWidgetItem* TZirovavEffectsF::Node(const QString& treePath) const {
    // Walks the path one name at a time from the top level, taking the first child with matching
    // text; any miss gives nullptr.
    const QStringList names = treePath.split('/');
    QTreeWidgetItem* node = nullptr;
    for (const QString& name : names) {
        const int count = node ? node->childCount() : eTree_->topLevelItemCount();
        QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            QTreeWidgetItem* candidate = node ? node->child(i) : eTree_->topLevelItem(i);
            if (candidate->text(0) == name) found = candidate;
        }
        if (!found) return nullptr;
        node = found;
    }
    return node;
}

void TZirovavEffectsF::CentreRotationSliders() {
    // A 640-pixel-wide painting gives cx a range up to 640, set to 320. These calls are not
    // signal-blocked, so a changed value reruns the effect through EBarChange.
    for (auto [slider, extent] : {std::pair{cxBar_, canvas_.Width()}, std::pair{cyBar_, canvas_.Height()}}) {
        slider->setMaximum(extent);
        slider->setValue(extent / 2);
    }
}

void TZirovavEffectsF::ShowEffects() {
    CentreRotationSliders();
    show();
    raise();
}

void TZirovavEffectsF::PaintingResized() {
    // A hidden window is left alone; ShowEffects re-centres the sliders when the window is next
    // shown.
    if (isVisible()) CentreRotationSliders();
}

// Range and position change together, so no pairing of the old range with
// the new one is refused; a changed position notifies once, as a user's move.
void TZirovavEffectsF::SetEffectRange(int maximum, int minimum, int position) {
    const int before = eBar_->value();
    {
        // Blocking stops setRange's clamping and setValue from each firing EBarChange. Going from
        // 0..100 at 90 to 0..50 at 20 would otherwise run once at the clamped 50 and again at 20.
        const QSignalBlocker quiet(eBar_);
        eBar_->setRange(minimum, maximum);
        eBar_->setValue(position);
    }
    // A new range with an unchanged position runs nothing.
    if (eBar_->value() != before) EBarChange();
}

int TZirovavEffectsF::SelectedEffect() const {
    const QTreeWidgetItem* node = eTree_->currentItem();
    return node ? node->data(0, kEffectRole).toInt() : kNoEffect;
}

void TZirovavEffectsF::EListClick() {
    const int number = SelectedEffect();
    // Groups without an effect, and an empty selection, leave the range and the tips as they were.
    if (number < 0) return;
    const EffectCommand& command = kEffectCommands[size_t(number)];
    SetEffectRange(command.ebarMaximum, command.ebarMinimum, command.ebarPosition);
    // All four tips depend on the selected command, the pivot sliders included, so each one is
    // refreshed.
    for (QScrollBar* slider : {eBar_, extraBar_, cxBar_, cyBar_}) RefreshValueTip(slider);
}

// A slider's position as the selected effect reads it; the bare position
// while no effect is selected.
QString TZirovavEffectsF::Describe(SliderReading EffectCommand::*reading, int position) const {
    const int number = SelectedEffect();
    if (number < 0) return QString::number(position);
    // The member pointer picks either ebarReads or extraReads from the selected command.
    return QString::fromStdString(DescribeSlider(kEffectCommands[size_t(number)].*reading, position));
}

QString TZirovavEffectsF::DescribePivot(const char* axis, int position) const {
    const int number = SelectedEffect();
    // Only commands marked readsPivot read cx and cy as a centre, as in "centre x 320 px".
    if (number < 0 || !kEffectCommands[size_t(number)].readsPivot) return QString::number(position);
    return tr("centre %1 %2 px").arg(axis).arg(position);
}

EffectSliders TZirovavEffectsF::Sliders() const {
    return {.ebar = eBar_->value(), .extra = extraBar_->value(), .cx = cxBar_->value(), .cy = cyBar_->value()};
}

// Each run starts from the painting as it is now, captured whole as every
// effect command does: the selection becomes the whole painting, which the
// paste tools use afterwards. The work happens off the window's thread and
// only the newest slider position's result is shown.
void TZirovavEffectsF::EBarChange() {
    const int number = SelectedEffect();
    if (number < 0 || !kEffectCommands[size_t(number)].run) return;
    canvas_.CaptureWholePicture();
    // The job gets its own copy of the captured bitmap, shared by the run and its delivery
    // closure.
    auto work = std::make_shared<Bitmap>(canvas_.WorkBitmap);
    auto clipboard = std::make_shared<std::optional<Bitmap>>();
    // Only the "Blend" command reads the clipboard; it is read before the job is requested, so the
    // job sees only this copy.
    if (number == FindEffect("Blend")) *clipboard = ClipboardBitmap();
    // The values are taken now, so later slider moves start their own run instead of changing this
    // one.
    const EffectSliders sliders = Sliders();
    job_.Request([this, number, sliders, work, clipboard]() -> LatestJob::Deliver {
        const EffectContext context{canvas_.PaintFX, canvas_.SplitLightCurve, *clipboard ? &**clipboard : nullptr};
        auto outcome = std::make_shared<EffectOutcome>(RunEffectCommand(number, *work, sliders, context));
        // The run's result and the copy it worked on travel into this closure, which LatestJob
        // delivers to show them.
        return [this, number, work, outcome] { ShowOutcome(number, *work, *outcome); };
    });
}

void TZirovavEffectsF::ShowOutcome(int number, Bitmap& work, EffectOutcome& outcome) {
    switch (outcome.preview) {
        // Work means the effect changed the copy in place; NewBitmap means it produced a separate
        // bitmap. Either one is moved into the preview.
        case EffectPreview::Work: canvas_.ShowPreview(std::move(work)); break;
        case EffectPreview::NewBitmap: canvas_.ShowPreview(std::move(outcome.newBitmap)); break;
        case EffectPreview::Nothing: break;
    }
    // The listener is told only when a preview was actually shown.
    if (outcome.preview != EffectPreview::Nothing && onPreviewShown) {
        onPreviewShown(QString::fromStdString(EffectTitle(number)));
    }
    // The effect moved a slider itself; the move notifies like any other.
    if (outcome.extraMovedTo) extraBar_->setValue(*outcome.extraMovedTo);
}

}  // namespace dotsmith::ui
