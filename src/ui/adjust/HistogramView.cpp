#include "adjust/HistogramView.h"

#include <QPainter>
#include <algorithm>

namespace dotsmith::ui {

namespace {

constexpr int kBarsHeight = 100;
constexpr int kMarkHeight = 8;
// Room at each side for the marks at 0 and 255.
constexpr int kMargin = 5;

}  // namespace

HistogramView::HistogramView(QWidget* parent) : QWidget(parent) {
    setFixedSize(256 + 2 * kMargin, kBarsHeight + kMarkHeight);
}

// The bars are scaled to the tallest but the ends': a picture with much pure
// black or white would otherwise flatten every other bar.
void HistogramView::SetHistogram(const Histogram& counts) {
    counts_ = counts;
    tallest_ = std::max<uint64_t>(1, *std::max_element(counts.begin() + 1, counts.end() - 1));
    update();
}

void HistogramView::SetEnds(int black, int white) {
    black_ = black;
    white_ = white;
    update();
}

int HistogramView::BarHeight(int value) const {
    return int(std::min<uint64_t>(counts_[size_t(value)], tallest_) * kBarsHeight / tallest_);
}

void HistogramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    for (int value = 0; value < 256; ++value) {
        const int bar = BarHeight(value);
        const int x = kMargin + value;
        if (bar > 0) painter.drawLine(x, kBarsHeight - 1, x, kBarsHeight - bar);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const auto mark = [&](int value, const QColor& fill) {
        painter.setBrush(fill);
        painter.setPen(palette().text().color());
        const QPointF tip(kMargin + value + 0.5, kBarsHeight);
        painter.drawPolygon(QPolygonF({tip, tip + QPointF(-4, kMarkHeight - 1), tip + QPointF(4, kMarkHeight - 1)}));
    };
    mark(black_, Qt::black);
    mark(white_, Qt::white);
}

}  // namespace dotsmith::ui
