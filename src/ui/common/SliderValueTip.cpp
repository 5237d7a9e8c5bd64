/*
 * Attaches to a slider a small helper object that keeps the slider's tooltip text equal to a
 * caller-supplied description of its current value, and pops that tip up beside the handle when
 * the slider is dragged or moved from the keyboard. ShowValueTips creates the helper as the
 * slider's child, so the slider owns it. RefreshValueTip finds the helper again by its object
 * name.
 */
#include "common/SliderValueTip.h"

#include <QAbstractSlider>
#include <QToolTip>
#include <algorithm>

namespace dotsmith::ui {

namespace {

// Lives as a child of its slider and follows its moves.
class ValueTip : public QObject {
public:
    ValueTip(QAbstractSlider* slider, DescribePosition describe)
        : QObject(slider), slider_(slider), describe_(std::move(describe)) {
        // RefreshValueTip finds the helper among the slider's direct children by this exact name,
        // so the two must stay in step.
        setObjectName("ValueTip");
        connect(slider, &QAbstractSlider::valueChanged, this, &ValueTip::Moved);
        // Sets the text at once, so hovering shows the starting value before any move.
        Refresh();
    }

    void Refresh() { slider_->setToolTip(describe_(slider_->value())); }

private:
    void Moved() {
        Refresh();
        // Only a drag or a move of the focused slider pops the tip; a value set in code just
        // updates the text.
        if (slider_->isSliderDown() || slider_->hasFocus()) {
            QToolTip::showText(slider_->mapToGlobal(HandleCentre()), slider_->toolTip(), slider_);
        }
    }

    // Where the handle stands along the groove, near enough for a tip.
    QPoint HandleCentre() const {
        // The floor of 1 keeps a range with minimum equal to maximum from dividing by zero; with
        // range 0..100 and value 25, along is 0.25.
        const int span = std::max(1, slider_->maximum() - slider_->minimum());
        const double along = double(slider_->value() - slider_->minimum()) / span;
        const bool upsideDown = slider_->invertedAppearance();
        const double fraction = upsideDown ? 1 - along : along;
        if (slider_->orientation() == Qt::Horizontal) {
            return {int(fraction * slider_->width()), 0};
        }
        // A vertical slider's tip goes at its right edge, level with the handle.
        return {slider_->width(), int(fraction * slider_->height())};
    }

    QAbstractSlider* slider_;
    DescribePosition describe_;
};

}  // namespace

void ShowValueTips(QAbstractSlider* slider, DescribePosition describe) { new ValueTip(slider, std::move(describe)); }

void RefreshValueTip(QAbstractSlider* slider) {
    // The cast relies on ValueTip being the only direct child with this name.
    if (auto* tip = slider->findChild<QObject*>("ValueTip", Qt::FindDirectChildrenOnly)) {
        static_cast<ValueTip*>(tip)->Refresh();
    }
}

}  // namespace dotsmith::ui
