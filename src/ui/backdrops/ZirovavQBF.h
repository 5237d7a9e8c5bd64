#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backdrops/BackdropPresets.h"
#include "backdrops/PresetsFile.h"
#include "canvas/DrawImage.h"

class QComboBox;
class QListWidget;
class QRadioButton;
class QScrollBar;

namespace dotsmith::ui {

class LatestJob;
class RecycledBitmaps;

// The backdrop window: a formula per colour channel, the three offsets and the
// factor, and named presets kept in "ZirovavQB.txt" (in the current
// directory, else in the user's data folder: FindPresetsFile).
// Every change computes a backdrop of the painting's size off the window's
// thread and shows the newest one through the canvas's preview.
class TZirovavQBF : public QWidget {
    Q_OBJECT
public:
    // Reads the presets file once; the window stays hidden.
    TZirovavQBF(TkryDrawImage& canvas, QWidget* parent);

    // Image > Background: shows the window and brings it to the front.
    void ShowBackdrops();
    LatestJob& PreviewJob() { return *backdropJob_; }

    const BackdropParameters& Parameters() const { return parameters_; }
    const PresetList& Presets() const { return presets_; }

    // A channel's radio button was clicked: the list shows that channel's formula.
    void ChannelClick(BackdropChannel channel);
    // A formula was clicked: it goes to the checked channel, if any, and the
    // backdrop is made again.
    void QBListClick(int formula);
    void OffsetChange(BackdropChannel channel, int position);
    void trkFactorChange(int position);
    // The captions of the radio buttons name their channels' formulas.
    void setlabels();

    void qbpresetsClick(int index);
    // Takes over the parameters of a presets line as the sliders would; false
    // (and nothing changed) for a line without "=" or one that cannot be read.
    bool ApplyPreset(const std::string& line);
    void AddBackdrop1Click();
    void DeleteBackdrop1Click();
    void UpdateBackdrop1Click();
    // Told "Backdrop" each time a backdrop goes to the preview.
    std::function<void(const QString&)> onPreviewShown;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter in the formula list takes the highlighted formula.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildChannelButtons();
    void BuildPresetsBox();
    void BuildFormulaList();
    void BuildSliders();
    QScrollBar* AddSlider(const char* name, int x, int minimum, int maximum, int position);

    void QuickBack();
    uint8_t FactorAfterSlider(uint8_t factor) const;
    // The answer of the name box, or nothing when it was cancelled.
    std::optional<std::string> AskName(const std::string& proposal);
    // A name the presets file can hold; otherwise says why and returns false.
    bool AcceptName(const std::string& name);
    void ShowPresets(int selected);
    void LoadPresets();
    void SavePresets();
    void Tell(const std::string& message);

    TkryDrawImage& canvas_;
    BackdropParameters parameters_;
    PresetList presets_;
    PresetsPlace presetsPlace_;
    std::array<QRadioButton*, 3> channelButtons_{};
    std::array<QScrollBar*, 3> offsetBars_{};
    QScrollBar* trkfactor_ = nullptr;
    QComboBox* qbpresets_ = nullptr;
    QListWidget* qblist_ = nullptr;
    LatestJob* backdropJob_ = nullptr;
    std::shared_ptr<RecycledBitmaps> backdropBitmaps_;
};

}  // namespace dotsmith::ui
