#pragma once
#include <QWidget>

#include "adjust/ToneMaps.h"

namespace dotsmith::ui {

// A channel's histogram as bars, with marks where the input black and white
// stand, as the Levels dialog shows it under its controls.
class HistogramView : public QWidget {
    Q_OBJECT
public:
    explicit HistogramView(QWidget* parent = nullptr);

    void SetHistogram(const Histogram& counts);
    void SetEnds(int black, int white);
    // The height of the bar of one byte value, 0 to the view's bar height.
    int BarHeight(int value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Histogram counts_{};
    uint64_t tallest_ = 1;
    int black_ = 0;
    int white_ = 255;
};

}  // namespace dotsmith::ui
