#include "backdrops/ZirovavQBF.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <mutex>

#include "common/LatestJob.h"
#include "common/SliderValueTip.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

namespace {

constexpr BackdropChannel kChannels[] = {kRedChannel, kGreenChannel, kBlueChannel};

struct ChannelLook {
    const char* buttonName;
    const char* sliderName;
    const char* keyName;
    const char* colour;  // also the channel's name in the slider's tip
};
constexpr ChannelLook kChannelLooks[] = {
    {"redradio", "trkred", "Shape1", "red"},
    {"greenradio", "trkgreen", "Shape2", "green"},
    {"blueradio", "trkblue", "Shape3", "blue"},
};

constexpr int kFactorMinimum = 16;
constexpr int kSliderTop = 108;
constexpr int kSliderWidth = 16;
constexpr int kSliderHeight = 180;
constexpr int kFirstSliderLeft = 92;
constexpr int kSliderSpacing = 20;
constexpr int kColourKeySize = 12;

int SliderLeft(int index) { return kFirstSliderLeft + index * kSliderSpacing; }

bool CanMakeBackdrop(const BackdropParameters& parameters) {
    try {
        CheckBackdropParameters(parameters);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

// The working bitmaps of the backdrop runs. Making a picture-sized bitmap
// costs more than computing a backdrop into it (the system hands out and
// clears its memory page by page), so when the last holder of a run's bitmap
// lets it go, shown or dropped, it waits here for the next run of its size.
class RecycledBitmaps : public std::enable_shared_from_this<RecycledBitmaps> {
public:
    // Its pixels are left from an earlier run: the caller overwrites them all.
    std::shared_ptr<Bitmap> Take(int width, int height) {
        std::unique_ptr<Bitmap> bitmap;
        {
            const std::lock_guard lock(mutex_);
            bitmap = std::move(spare_);
        }
        if (!bitmap || bitmap->Width() != width || bitmap->Height() != height) {
            bitmap = std::make_unique<Bitmap>(width, height);
        }
        return std::shared_ptr<Bitmap>(bitmap.release(), [self = shared_from_this()](Bitmap* released) {
            const std::lock_guard lock(self->mutex_);
            self->spare_.reset(released);
        });
    }

private:
    std::mutex mutex_;
    std::unique_ptr<Bitmap> spare_;
};

TZirovavQBF::TZirovavQBF(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent, kToolWindowFlags), canvas_(canvas) {
    SetUpToolWindow(*this, "ZirovavQBF", "Background");
    setFixedSize(176, 292);
    move(702, 201);

    BuildChannelButtons();
    BuildPresetsBox();
    BuildFormulaList();
    BuildSliders();
    backdropJob_ = new LatestJob(this);
    backdropJob_->setObjectName("BackdropJob");
    backdropBitmaps_ = std::make_shared<RecycledBitmaps>();
    LoadPresets();
}

void TZirovavQBF::BuildChannelButtons() {
    for (const BackdropChannel channel : kChannels) {
        const ChannelLook& look = kChannelLooks[channel];
        auto* button = new QRadioButton(this);
        button->setObjectName(look.buttonName);
        button->setGeometry(7, 7 + 16 * channel, 163, 16);
        button->setFont(QFont("MS Sans Serif", 8));
        button->setStyleSheet(QString("color: %1").arg(look.colour));
        connect(button, &QRadioButton::clicked, this, [this, channel] { ChannelClick(channel); });
        channelButtons_[channel] = button;
    }
}

void TZirovavQBF::BuildPresetsBox() {
    qbpresets_ = new QComboBox(this);
    qbpresets_->setObjectName("qbpresets");
    qbpresets_->setGeometry(7, 61, 163, qbpresets_->sizeHint().height());
    qbpresets_->setStyleSheet("QComboBox#qbpresets, QComboBox#qbpresets QAbstractItemView "
                              "{ background: rgb(192, 220, 192); }");
    connect(qbpresets_, &QComboBox::activated, this, &TZirovavQBF::qbpresetsClick);

    qbpresets_->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto addCommand = [this](const char* name, const char* text, void (TZirovavQBF::*command)()) {
        auto* action = new QAction(text, qbpresets_);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, command);
        qbpresets_->addAction(action);
    };
    addCommand("AddBackdrop1", "&Add Backdrop", &TZirovavQBF::AddBackdrop1Click);
    addCommand("DeleteBackdrop1", "&Delete Backdrop", &TZirovavQBF::DeleteBackdrop1Click);
    addCommand("UpdateBackdrop1", "&Update Backdrop", &TZirovavQBF::UpdateBackdrop1Click);
}

void TZirovavQBF::BuildFormulaList() {
    qblist_ = new QListWidget(this);
    qblist_->setObjectName("QBList");
    qblist_->setGeometry(4, 90, 79, 200);
    for (const BackdropFormula& formula : kBackdropFormulas) {
        qblist_->addItem(QString::fromUtf8(formula.name.data(), qsizetype(formula.name.size())));
    }
    qblist_->setCurrentRow(-1);
    // A click takes the clicked formula, highlighted or not, and Enter the
    // highlighted one; the arrow keys only move the highlight.
    connect(qblist_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { QBListClick(qblist_->row(item)); });
    qblist_->installEventFilter(this);
}

bool TZirovavQBF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qblist_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QBListClick(qblist_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TZirovavQBF::BuildSliders() {
    for (const BackdropChannel channel : kChannels) {
        const ChannelLook& look = kChannelLooks[channel];
        auto* key = new QLabel(this);
        key->setObjectName(look.keyName);
        key->setGeometry(SliderLeft(channel) + (kSliderWidth - kColourKeySize) / 2, kSliderTop - 16, kColourKeySize,
                         kColourKeySize);
        key->setStyleSheet(QString("background: %1; border-radius: %2px").arg(look.colour).arg(kColourKeySize / 2));
        offsetBars_[channel] = AddSlider(look.sliderName, SliderLeft(channel), 0, 255, 0);
        ShowValueTips(offsetBars_[channel],
                      [look](int position) { return tr("%1 offset %2").arg(look.colour).arg(position); });
        connect(offsetBars_[channel], &QScrollBar::valueChanged, this,
                [this, channel](int position) { OffsetChange(channel, position); });
    }
    trkfactor_ = AddSlider("trkfactor", SliderLeft(3), kFactorMinimum, 255, parameters_.factor);
    ShowValueTips(trkfactor_, [](int position) { return tr("factor %1").arg(position); });
    connect(trkfactor_, &QScrollBar::valueChanged, this, &TZirovavQBF::trkFactorChange);
}

QScrollBar* TZirovavQBF::AddSlider(const char* name, int x, int minimum, int maximum, int position) {
    auto* slider = new QScrollBar(Qt::Vertical, this);
    slider->setObjectName(name);
    slider->setGeometry(x, kSliderTop, kSliderWidth, kSliderHeight);
    slider->setRange(minimum, maximum);
    slider->setValue(position);
    return slider;
}

void TZirovavQBF::ShowBackdrops() {
    show();
    raise();
    activateWindow();
}

void TZirovavQBF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setlabels();
}

void TZirovavQBF::ChannelClick(BackdropChannel channel) { qblist_->setCurrentRow(parameters_.formulas[channel]); }

void TZirovavQBF::QBListClick(int formula) {
    if (formula < 0) return;
    for (const BackdropChannel channel : kChannels) {
        if (channelButtons_[channel]->isChecked()) parameters_.formulas[channel] = formula;
    }
    setlabels();
    QuickBack();
}

void TZirovavQBF::OffsetChange(BackdropChannel channel, int position) {
    parameters_.offsets[channel] = uint8_t(position);
    QuickBack();
}

void TZirovavQBF::trkFactorChange(int position) {
    parameters_.factor = uint8_t(position);
    QuickBack();
}

void TZirovavQBF::setlabels() {
    for (const BackdropChannel channel : kChannels) {
        const std::string_view name = kBackdropFormulas[size_t(parameters_.formulas[channel])].name;
        channelButtons_[channel]->setText(QString::fromUtf8(name.data(), qsizetype(name.size())));
    }
}

// The parameters are copied for the worker: later changes start a run of their own.
void TZirovavQBF::QuickBack() {
    const BackdropParameters parameters = parameters_;
    const int width = canvas_.Width();
    const int height = canvas_.Height();
    backdropJob_->Request([this, bitmaps = backdropBitmaps_, parameters, width, height]() -> LatestJob::Deliver {
        std::shared_ptr<Bitmap> backdrop = bitmaps->Take(width, height);
        dotsmith::QuickBack(parameters, *backdrop);
        return [this, backdrop] {
            canvas_.Host().ShowPreview(*backdrop);
            if (onPreviewShown) onPreviewShown(tr("Backdrop"));
        };
    });
}

void TZirovavQBF::qbpresetsClick(int index) {
    if (index >= 0) ApplyPreset(presets_.Lines()[size_t(index)]);
}

// The factor a preset leaves: the factor slider keeps its position within
// 16..255, and only a slider that moves hands its position to the factor.
uint8_t TZirovavQBF::FactorAfterSlider(uint8_t factor) const {
    const int position = std::clamp(int(factor), trkfactor_->minimum(), trkfactor_->maximum());
    return position != trkfactor_->value() ? uint8_t(position) : factor;
}

// The whole line is read, and what it leaves checked, before anything is
// taken over, so a preset that fails leaves every parameter as it was. Each
// slider that moves makes the backdrop again through its change handler, as
// the user's moves do.
bool TZirovavQBF::ApplyPreset(const std::string& line) {
    if (line.find('=') == std::string::npos) return false;
    std::optional<BackdropParameters> read = ReadPreset(line).parameters;
    if (read) read->factor = FactorAfterSlider(read->factor);
    if (!read || !CanMakeBackdrop(*read)) {
        Tell(std::string(kPresetsError));
        return false;
    }
    // All taken over before the first slider moves, so no run ever sees the
    // new formulas with the old factor.
    parameters_ = *read;
    for (const BackdropChannel channel : kChannels) offsetBars_[channel]->setValue(parameters_.offsets[channel]);
    trkfactor_->setValue(parameters_.factor);
    setlabels();
    QuickBack();
    return true;
}

void TZirovavQBF::Tell(const std::string& message) { canvas_.Host().ShowMessage(message); }

}  // namespace dotsmith::ui
