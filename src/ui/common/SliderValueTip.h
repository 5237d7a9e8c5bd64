#pragma once
#include <QString>
#include <functional>

class QAbstractSlider;

namespace dotsmith::ui {

// Says what a slider's position means ("angle 90°").
using DescribePosition = std::function<QString(int position)>;

// Keeps the slider's tip on its value, so that it shows on hover, and shows
// the tip beside the handle while the handle moves under the pointer or the
// keys. The slider owns what this sets up.
void ShowValueTips(QAbstractSlider* slider, DescribePosition describe);

// The text the slider's tip shows now; call after what the position means
// has changed (another effect chosen).
void RefreshValueTip(QAbstractSlider* slider);

}  // namespace dotsmith::ui
