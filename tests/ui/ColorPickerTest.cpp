/*
 * Exercises the colour map tool window through its MDown, MMove and MUp handlers, its map selector
 * combo box and the main form's menu entry for it. A press and the moves that follow pick into the
 * form's foreground or background colour while the drag goes on. Only the release passes the
 * colour on to the canvas pen or brush. The selector lists the built-in maps, loaded palettes and
 * the load and save entries, and a loaded palette is offered again by the next form. WriteText,
 * AnswerFileDialog and SwatchCentre set up palette files, answer the file dialog the picker opens
 * and locate a swatch in the drawn palette grid.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "ModalDriver.h"
#include "colormaps/ColorMaps.h"
#include "colormaps/PaletteSwatches.h"

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "toolwindows/ColorPicker.h"

namespace dotsmith::ui {
namespace {

TEST(ColorPicker, LeftPickOnDefaultsTopLeftGoesToSwatchAndPen) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    // The title is "Color Map :: " followed by the selected entry's name.
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Default");
    picker.MDown(Qt::LeftButton, {0, 0});
    picker.MMove({0, 0});
    // The left button feeds the foreground colour while the drag lasts. The value is the Default
    // map's top-left pixel.
    EXPECT_EQ(form.ForegroundColour(), RGB(255, 248, 249));
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, kBlack);  // only on release
    picker.MUp(Qt::LeftButton, {0, 0});
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, RGB(255, 248, 249));
}

TEST(ColorPicker, RightDragFollowsTheSwatchAndSetsTheBrushOnRelease) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    // The brush is set to Clear first, so the Solid check after the release shows that picking a
    // brush colour also makes the brush solid.
    form.Painting().Canvas().SetBrushStyle(BrushStyle::Clear);
    picker.MDown(Qt::RightButton, {10, 10});
    picker.MMove({20, 10});
    const Colour during = form.BackgroundColour();
    EXPECT_EQ(during, picker.Map().Pixel(20, 10));
    picker.MMove({500, 10});  // outside the map: no pixel, nothing picked
    EXPECT_EQ(form.BackgroundColour(), during);
    // The release at (30,40) takes that pixel, not the last one seen during the drag.
    picker.MUp(Qt::RightButton, {30, 40});
    EXPECT_EQ(form.Painting().Canvas().GetBrush().color, picker.Map().Pixel(30, 40));
    EXPECT_EQ(form.Painting().Canvas().GetBrush().style, BrushStyle::Solid);
}

// The release at (500,10) is off the map, so the pen gets the last colour picked during the drag,
// the one from (20,10).
TEST(ColorPicker, ADragReleasedOffTheMapDrawsWithWhatTheSwatchShows) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    picker.MDown(Qt::LeftButton, {10, 10});
    picker.MMove({20, 10});
    picker.MMove({500, 10});
    picker.MUp(Qt::LeftButton, {500, 10});
    EXPECT_EQ(form.ForegroundColour(), picker.Map().Pixel(20, 10));
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, form.ForegroundColour());
}

TEST(ColorPicker, MiddleButtonPicksNothing) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    picker.MDown(Qt::MiddleButton, {50, 50});
    picker.MMove({50, 50});
    picker.MUp(Qt::MiddleButton, {50, 50});
    // The form's starting black foreground and white background are left as they were.
    EXPECT_EQ(form.ForegroundColour(), kBlack);
    EXPECT_EQ(form.BackgroundColour(), kWhite);
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, kBlack);
}

TEST(ColorPicker, SelectorChangesMapsButTypedTextOnlyTheCaption) {
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    // The selector is found by its object name.
    auto* selector = picker.findChild<QComboBox*>("ChartPicker");
    selector->setCurrentIndex(selector->findText("Circular"));
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Circular");
    picker.MDown(Qt::LeftButton, {1, 1});
    picker.MUp(Qt::LeftButton, {1, 1});
    EXPECT_EQ(form.ForegroundColour(), kBlack);  // the black surroundings
    const Bitmap circular = picker.Map();
    // setEditText changes only the combo's text, not its current index. The map keeps the Circular
    // pixels while the title follows the typed text.
    selector->setEditText("Sunset");
    EXPECT_EQ(picker.windowTitle(), "Color Map :: Sunset");
    EXPECT_EQ(picker.Map().Pixels(), circular.Pixels());
}

TEST(ColorPicker, HiddenKeepsItsMapClosedComesBackFresh) {
    TMainForm form;
    form.show();
    // ColorMap1 is the checkable menu entry that shows and hides the picker.
    QAction* entry = form.findChild<QAction*>("ColorMap1");
    TColorPicker* first = form.Windows().ColorPicker();
    auto* selector = first->findChild<QComboBox*>("ChartPicker");
    selector->setCurrentIndex(selector->findText("Ambient"));

    entry->trigger();  // unchecks: hides
    EXPECT_FALSE(first->isVisible());
    entry->trigger();  // checks: the same window again
    EXPECT_EQ(form.Windows().ColorPicker(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Color Map :: Ambient");

    // Closing, unlike hiding, unchecks the entry and drops the window. The next trigger builds a
    // new picker on the Default map.
    first->close();
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(form.Windows().ColorMapShown());
    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_NE(form.Windows().ColorPicker(), first);
    EXPECT_EQ(form.Windows().ColorPicker()->windowTitle(), "Color Map :: Default");
}

using testing::WhenModalAppears;

void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // ASSERT in a void helper returns only from the helper, so the calling test goes on and fails
    // later when it reads the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Picks path in the next file dialog.
void AnswerFileDialog(const QString& path) {
    // Does nothing with a modal that is not a file dialog. Otherwise it selects path and calls
    // accept by name through invokeMethod.
    WhenModalAppears([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return;
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

QPoint SwatchCentre(size_t index, size_t count, const Bitmap& map) {
    // Swatches are laid out row by row: the column is index % columns and the row is index /
    // columns, each one pitch apart, plus half a swatch to reach the centre. With 4 columns, for
    // example, index 5 is column 1, row 1.
    const SwatchGrid grid = SwatchGridFor(count, map.Width(), map.Height());
    return {int(index % size_t(grid.columns)) * grid.pitch + grid.Swatch() / 2,
            int(index / size_t(grid.columns)) * grid.pitch + grid.Swatch() / 2};
}

TEST(ColorPicker, LoadsAPaletteFromItsSelectorPicksFromItsSwatchesAndOffersItNextTime) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("warm.gpl");
    // Three colours. The comment line is skipped, fields may be separated by several spaces or a
    // tab, and the trailing word names the second colour.
    WriteText(path, "GIMP Palette\nName: Warm\n# reds\n255 0 0\n200  40 10 Brick\n250\t200 150\n");
    {
        TMainForm form;
        TColorPicker& picker = *form.Windows().ColorPicker();
        auto* selector = picker.findChild<QComboBox*>("ChartPicker");
        // The answer is queued before the selector moves, because choosing the load entry opens
        // the file dialog right away.
        AnswerFileDialog(path);
        selector->setCurrentIndex(selector->findText("Load Palette..."));
        EXPECT_EQ(selector->itemText(3), "Warm");  // after the three maps
        EXPECT_EQ(picker.windowTitle(), "Color Map :: Warm");
        // Swatch 1 of 3 is the second colour, 200 40 10.
        const QPoint brick = SwatchCentre(1, 3, picker.Map());
        picker.MDown(Qt::LeftButton, brick);
        picker.MUp(Qt::LeftButton, brick);
        EXPECT_EQ(form.Painting().Canvas().GetPen().color, RGB(200, 40, 10));
        picker.MDown(Qt::RightButton, SwatchCentre(5, 3, picker.Map()));  // past the last swatch
        picker.MUp(Qt::RightButton, SwatchCentre(5, 3, picker.Map()));
        // A right click past the last of three swatches gives the brush white.
        EXPECT_EQ(form.Painting().Canvas().GetBrush().color, kWhite);
        selector->setCurrentIndex(selector->findText("Default"));
        EXPECT_EQ(picker.Map().Pixels(), DefaultColorMap().Pixels());
    }
    // A new form, made after the first is gone, still lists Warm at index 3, just before the load
    // entry.
    TMainForm again;
    auto* selector = again.Windows().ColorPicker()->findChild<QComboBox*>("ChartPicker");
    EXPECT_EQ(selector->itemText(3), "Warm");
    EXPECT_EQ(selector->itemText(4), "Load Palette...");
}

TEST(ColorPicker, ADamagedPaletteIsRefusedWithAMessageAndAddsNothing) {
    const QTemporaryDir dir;
    const QString path = dir.filePath("broken.gpl");
    WriteText(path, "GIMP Palette\n255 0\n");
    TMainForm form;
    auto* selector = form.Windows().ColorPicker()->findChild<QComboBox*>("ChartPicker");
    const int entries = selector->count();
    QString message;
    WhenModalAppears([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // The message box handler is queued inside the file dialog's handler, so it answers the
        // box that appears after the dialog is accepted.
        testing::AnswerMessageBox(QMessageBox::Ok, &message);  // the refusal that follows
        QMetaObject::invokeMethod(dialog, "accept");
    });
    selector->setCurrentIndex(selector->findText("Load Palette..."));
    EXPECT_TRUE(message.contains("broken.gpl")) << message.toStdString();
    EXPECT_TRUE(message.contains("line 2")) << message.toStdString();
    // Nothing is added to the selector, and the title stays on Default.
    EXPECT_EQ(selector->count(), entries);
    EXPECT_EQ(form.Windows().ColorPicker()->windowTitle(), "Color Map :: Default");
}

TEST(ColorPicker, SavesThePaintingsColoursOrTheShownPaletteAsGimpPalettes) {
    const QTemporaryDir dir;
    TMainForm form;
    TColorPicker& picker = *form.Windows().ColorPicker();
    Bitmap painting(10, 10);
    // Row 0 is ten pixels of one colour and (0,1) is another, with the rest left white. Each
    // colour must be saved once, in the order white and then the two drawn colours.
    for (int x = 0; x < 10; ++x) painting.SetPixel(x, 0, RGB(1, 2, 3));
    painting.SetPixel(0, 1, RGB(7, 8, 9));
    form.Painting().SetPicture(painting);
    auto* selector = picker.findChild<QComboBox*>("ChartPicker");
    const QString colours = dir.filePath("painting.gpl");
    AnswerFileDialog(colours);
    selector->setCurrentIndex(selector->findText("Save Palette..."));
    const Palette saved = ReadPaletteFile(colours.toStdString());
    // The palette takes its name from the file name without the extension.
    EXPECT_EQ(saved.name, "painting");
    EXPECT_EQ(saved.colours, (std::vector<Colour>{kWhite, RGB(1, 2, 3), RGB(7, 8, 9)}));

    picker.LoadPalette(colours);  // shown now: the question comes first
    const QString copy = dir.filePath("copy");
    // The box asks which colours to save. The file dialog's answer is queued before the
    // shown-palette button is clicked, because the click opens that dialog.
    WhenModalAppears([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        AnswerFileDialog(copy);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "The Shown Palette") button->click();
        }
    });
    selector->setCurrentIndex(selector->findText("Save Palette..."));
    // The typed name "copy" had no extension, so .gpl is added to it.
    const Palette copied = ReadPaletteFile((copy + ".gpl").toStdString());
    // The name stays "painting", the palette's own name, not the file's.
    EXPECT_EQ(copied.name, "painting");
    EXPECT_EQ(copied.colours, saved.colours);
    EXPECT_EQ(picker.windowTitle(), "Color Map :: painting");  // the selector stays on the palette
}

}  // namespace
}  // namespace dotsmith::ui
