#pragma once
#include <QLabel>
#include <QWidget>
#include <optional>

#include "surface/Bitmap.h"
#include "toolwindows/PaletteShelf.h"

class QComboBox;

namespace dotsmith::ui {

class TMainForm;

// The map picture: reports presses, moves (also outside while a button is
// held) and releases in map pixels.
class ColorMapView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed(Qt::MouseButton button, QPoint at);
    void moved(QPoint at);
    void released(Qt::MouseButton button, QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The colour map window: the left button picks the foreground colour, the
// right one the background colour, from one of three maps or from a palette
// loaded through the selector's "Load Palette..." entry, drawn as swatches.
// "Save Palette..." writes the painting's colours or the shown palette.
class TColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit TColorPicker(TMainForm& mainForm);

    void MDown(Qt::MouseButton button, QPoint at);
    void MMove(QPoint at);
    void MUp(Qt::MouseButton button, QPoint at);
    void ChangeColorMap();
    const Bitmap& Map() const { return map_; }

    // Asks for a palette file and shows it; a file that cannot be read is
    // refused with a message.
    void LoadPaletteClick();
    void LoadPalette(const QString& path);
    // Asks what to save (when a palette is shown) and where, as a GIMP palette.
    void SavePaletteClick();
    // The painting's most used colours, or the shown palette, named as the file.
    Palette PaletteToSave(bool shownPalette, const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CUpdate();
    void ShowMap(const Bitmap& map, bool keyed = true);
    void ShowPalette(size_t index);
    void AddPaletteEntries();
    // Runs an entry that is a command, with the selector back on what is shown.
    bool RanCommandEntry(int index);
    // The map's colour at a point; none where the map has no pixel.
    std::optional<Colour> ColourAt(QPoint at) const;

    TMainForm& mainForm_;
    QComboBox* chartPicker_;
    ColorMapView* cPicker_;
    Bitmap map_;
    PaletteShelf shelf_;
    std::optional<size_t> shownPalette_;
    int shownIndex_ = -1;
    QString shownText_;
    Qt::MouseButton pickButton_ = Qt::NoButton;
    std::optional<Colour> dragColour_;  // the last colour a drag passed over
};

}  // namespace dotsmith::ui
