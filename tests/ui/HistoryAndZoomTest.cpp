/*
 * GoogleTest UI tests for undo and redo, zoom, wheel scrolling and the recent-files list of the
 * main form. Each test builds its own TMainForm and drives it with Drag, Trigger, WhenModalAppears
 * and AnswerMessageBox. Undo tests take the painting before and after an operation and compare it
 * with Same after Undo and Redo, and they check the step names in the Edit menu. Zoom tests match
 * drawing at other zooms against a form at 1x, and the wheel helpers deliver spontaneous events to
 * the window handle, as the window system would.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <functional>
#include <vector>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "app/FormAttributes.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/ToolWindowCommands.h"
#include "app/commands/ViewCommands.h"
#include "app/NewBmpDlg.h"
#include "app/RecentFiles.h"
#include "backdrops/QuickPreviewF.h"
#include "backdrops/ZirovavQBF.h"
#include "common/LatestJob.h"
#include "effects/ZirovavEffectsF.h"
#include "canvas/CanvasWidget.h"
#include "common/BitmapImage.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::AnswerMessageBox;
using testing::WhenModalAppears;
using testing::Drag;
using testing::Same;
using testing::Trigger;

TEST(Undo, UndoThenRedoIsBitIdenticalForEveryKindOfChange) {
    // Each entry pairs a name, used in failure messages, with an operation that must change the
    // painting.
    const std::pair<const char*, std::function<void(TMainForm&)>> operations[] = {
        {"a stroke", [](TMainForm& f) { Drag(f.PaintingView(), {20, 20}, {80, 60}); }},
        {"a figure", [](TMainForm& f) {
             f.SelectTool("rectangle");
             Drag(f.PaintingView(), {30, 30}, {120, 90});
         }},
        {"an image command", [](TMainForm& f) {
             // The handler is set before Trigger because the dialog opens modally inside the
             // action; it accepts any QDialog with its defaults.
             WhenModalAppears([](QWidget* w) { if (auto* d = qobject_cast<QDialog*>(w)) d->accept(); });
             Trigger(f, "FlipRotate1");
         }},
        {"a preview use", [](TMainForm& f) {
             // The 250 x 250 size matches the starting painting, and RGB(x, y, 7) stays in range,
             // up to 249 per channel.
             Bitmap dark(250, 250);
             for (int y = 0; y < 250; ++y)
                 for (int x = 0; x < 250; ++x) dark.SetPixel(x, y, RGB(x, y, 7));
             f.ShowPreview(dark);
             f.Windows().PreviewWindow().btnUseClick();
         }},
        {"a paste", [](TMainForm& f) {
             Bitmap red(30, 20);
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 30; ++x) red.SetPixel(x, y, RGB(255, 0, 0));
             // Paste reads the clipboard, so the image is put there before the action runs.
             QApplication::clipboard()->setImage(ImageView(red).copy());
             Trigger(f, "EditPaste");
         }},
        {"New", [](TMainForm& f) {
             WhenModalAppears([](QWidget* w) {
                 // Only the New dialog is answered, set to 60 x 40, so a different picture
                 // follows.
                 if (auto* d = qobject_cast<TNewBmpDlg*>(w)) {
                     d->EdWidth()->setText("60");
                     d->EdHeight()->setText("40");
                     d->accept();
                 }
             });
             // The stroke at 391 marked the painting modified; clearing that keeps FileNew from
             // asking to save.
             f.Painting().Picture().SetModified(false);  // no save question
             Trigger(f, "FileNew");
         }},
    };
    for (const auto& [name, operation] : operations) {
        // A fresh form for each operation keeps the undo history of one case out of the next.
        TMainForm form;
        // This stroke gives undo an earlier state that differs from the blank starting painting.
        Drag(form.PaintingView(), {5, 5}, {200, 100});  // something to come back to
        const Bitmap before = form.Painting().Picture();
        const QString nameBefore = form.DocumentName();
        operation(form);
        const Bitmap after = form.Painting().Picture();
        // Without a real change the undo checks would pass trivially. The ASSERT ends the whole
        // test, so the rest of the operations are skipped.
        ASSERT_FALSE(Same(before, after)) << name;
        Trigger(form, "EditUndo");
        EXPECT_TRUE(Same(form.Painting().Picture(), before)) << name;
        // New also changes the document name, so undo must restore the name as well as the pixels.
        EXPECT_EQ(form.DocumentName(), nameBefore) << name;
        Trigger(form, "EditRedo");
        EXPECT_TRUE(Same(form.Painting().Picture(), after)) << name;
    }
}

TEST(Undo, UndoingBackToTheSavedStateClearsTheModifiedMark) {
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.png");
    SavePictureFile(path.toStdString(), Bitmap(100, 80));
    TMainForm form;
    form.Files().LoadPicture(path);
    Drag(form.PaintingView(), {10, 10}, {50, 50});
    // The status text is read after UpdateProg, which fills it from the painting's state.
    form.UpdateProg();
    EXPECT_EQ(form.StatusText(0), "[Modified]");
    // Undoing the only stroke since the load returns to the saved picture, so the modified mark
    // clears too.
    Trigger(form, "EditUndo");
    EXPECT_EQ(form.StatusText(0), "");
    EXPECT_FALSE(form.Painting().Picture().Modified());
    Trigger(form, "EditRedo");
    EXPECT_EQ(form.StatusText(0), "[Modified]");
    Trigger(form, "EditUndo");
    // The second undo reverses the load itself, back to the 250-wide "New Painting".
    Trigger(form, "EditUndo");  // back past the load: the starting painting
    EXPECT_EQ(form.DocumentName(), "New Painting");
    EXPECT_EQ(form.Painting().Width(), 250);
}

// A stroke, an effect and a backdrop taken from the preview, and a resize:
// each step is named after its tool or command, in both directions.
TEST(Undo, EditMenuNamesTheStepsUndoAndRedoWouldTake) {
    TMainForm form;
    QAction* undo = form.findChild<QAction*>("EditUndo");
    QAction* redo = form.findChild<QAction*>("EditRedo");
    // The & marks the menu mnemonic, and the bare "&Undo" means no step is recorded.
    EXPECT_EQ(undo->text(), "&Undo");
    Drag(form.PaintingView(), {5, 5}, {60, 40});
    EXPECT_EQ(undo->text(), "&Undo Pen Stroke");

    Trigger(form, "ImageEffects");
    TZirovavEffectsF& effects = form.Windows().EffectsWindow();
    effects.ETree()->setCurrentItem(effects.Node("Twist"));
    effects.EListClick();
    ASSERT_TRUE(effects.WaitForPreview());
    form.Windows().PreviewWindow().btnUseClick();
    EXPECT_EQ(undo->text(), "&Undo Twist");

    Trigger(form, "ImageBackground");
    form.Windows().BackdropWindow().QBListClick(3);
    // The backdrop job is found by object name and waited on, so Use takes the finished backdrop
    // and not an older preview.
    ASSERT_TRUE(form.Windows().BackdropWindow().findChild<LatestJob*>("BackdropJob")->WaitUntilIdle());
    form.Windows().PreviewWindow().btnUseClick();
    EXPECT_EQ(undo->text(), "&Undo Backdrop");

    WhenModalAppears([](QWidget* w) {
        if (auto* dialog = qobject_cast<TFormAttributes*>(w)) {
            // Choosing a preset and accepting records a resize step.
            dialog->CmbPresets()->setCurrentIndex(3);
            dialog->accept();
        }
    });
    Trigger(form, "Attributes1");
    EXPECT_EQ(undo->text(), "&Undo Resize");
    Trigger(form, "EditUndo");
    EXPECT_EQ(undo->text(), "&Undo Backdrop");
    EXPECT_EQ(redo->text(), "&Redo Resize");
    Trigger(form, "EditUndo");
    EXPECT_EQ(redo->text(), "&Redo Backdrop");
    EXPECT_EQ(undo->text(), "&Undo Twist");
    // The history holds Pen Stroke, Twist, Backdrop and Resize. Resize and Backdrop are already
    // undone, and three more undos pass Twist and the stroke, leaving nothing, so redo names the
    // first step.
    for (int i = 0; i < 3; ++i) Trigger(form, "EditUndo");
    EXPECT_EQ(undo->text(), "&Undo");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Redo Pen Stroke");
}

// A figure of several gestures becomes one step when its last gesture ends,
// not with whatever is drawn next; a tool that hands over to the pen is done
// at its release, and the pen's strokes after it are steps of their own.
TEST(Undo, AFigureOfSeveralGesturesIsOneStepFromItsLastRelease) {
    struct Case {
        // Each gesture is a from/to drag; a pair with equal ends is a click.
        const char* tool;
        std::vector<std::pair<QPointF, QPointF>> gestures;
        const char* step;
    };
    const Case cases[] = {
        {"triangle", {{{30, 30}, {120, 40}}, {{120, 40}, {70, 110}}}, "Triangle"},
        {"chord", {{{30, 30}, {150, 110}}, {{40, 20}, {40, 20}}, {{160, 90}, {160, 90}}}, "Chord"},
        {"cube", {{{40, 40}, {110, 100}}, {{110, 100}, {140, 70}}}, "Cube"},
        {"zoomkeepbrush", {{{60, 60}, {90, 80}}}, "Magnify"},
    };
    for (const Case& c : cases) {
        TMainForm form;
        QAction* undo = form.findChild<QAction*>("EditUndo");
        // The pen stroke drawn before the tool is chosen is what the undo text must still name
        // until the figure is done.
        Drag(form.PaintingView(), {5, 5}, {200, 100});
        const Bitmap before = form.Painting().Picture();
        form.SelectTool(c.tool);
        for (const auto& [from, to] : c.gestures) {
            // Before each gesture the text still names the earlier stroke, so nothing is recorded
            // partway through a figure.
            EXPECT_EQ(undo->text().toStdString(), "&Undo Pen Stroke") << c.tool;  // nothing recorded mid-figure
            Drag(form.PaintingView(), from, to);
        }
        EXPECT_EQ(undo->text().toStdString(), std::string("&Undo ") + c.step) << c.tool;
        const Bitmap figure = form.Painting().Picture();
        ASSERT_FALSE(Same(before, figure)) << c.tool;

        // The first undo removes only what this drag made, and the second removes the whole figure
        // in one step.
        Drag(form.PaintingView(), {10, 200}, {200, 220});  // the next figure begun, or the pen's stroke
        Trigger(form, "EditUndo");
        EXPECT_TRUE(Same(form.Painting().Picture(), figure)) << c.tool;
        Trigger(form, "EditUndo");
        EXPECT_TRUE(Same(form.Painting().Picture(), before)) << c.tool;
    }
}

TEST(Zoom, AGestureLandsOnTheSamePixelsAtEveryZoom) {
    TMainForm reference;
    reference.SelectTool("rectangle");
    // At 1x the reference is drawn with the same coordinates the other zooms scale.
    Drag(reference.PaintingView(), {20, 30}, {90, 70});
    for (double zoom : {3.0, 0.5}) {
        TMainForm form;
        form.SelectTool("rectangle");
        // At zoom 3 the view is 750 wide and at 0.5 it is 125, so the drag is scaled by the same
        // factor to hit the same pixels.
        form.View().SetZoom(zoom, {});
        EXPECT_EQ(form.PaintingView().size(), QSize(int(250 * zoom), int(250 * zoom)));
        Drag(form.PaintingView(), QPointF(20, 30) * zoom, QPointF(90, 70) * zoom);
        EXPECT_TRUE(Same(form.Painting().Picture(), reference.Painting().Picture())) << zoom;
        EXPECT_EQ(form.findChild<QLabel*>("ZoomLevel")->text(), zoom == 3.0 ? "300%" : "50%");
    }
}

TEST(Zoom, MenuStepsThroughTheLevelsWithinBounds) {
    TMainForm form;
    Trigger(form, "ViewZoomIn");
    // The first step in from 1x gives 2, and twenty more steps stop at 32; twenty out stop at
    // 0.125.
    EXPECT_EQ(form.PaintingView().Zoom(), 2);
    for (int i = 0; i < 20; ++i) Trigger(form, "ViewZoomIn");
    EXPECT_EQ(form.PaintingView().Zoom(), 32);
    for (int i = 0; i < 20; ++i) Trigger(form, "ViewZoomOut");
    EXPECT_EQ(form.PaintingView().Zoom(), 0.125);
    Trigger(form, "ViewActualSize");
    EXPECT_EQ(form.PaintingView().Zoom(), 1);
}

// Ctrl+wheel as the window system delivers it: to the main window, which
// finds the widget under the pointer.
// From the window system: a wheel the widget under the pointer leaves goes
// on to its parents.
void Wheel(TMainForm& form, QPoint atInWindow, int notches, Qt::KeyboardModifiers held) {
    // 120 angle units make one wheel notch in Qt, so positive notches turn up and negative ones
    // down.
    QWheelEvent wheel(atInWindow, form.mapToGlobal(atInWindow), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      held, Qt::NoScrollPhase, false);
    // A spontaneous event is treated as coming from the window system and not from the
    // application.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(form.windowHandle(), &wheel);  // sendEvent would make it our own
}
void CtrlWheel(TMainForm& form, QPoint atInWindow, int notches) { Wheel(form, atInWindow, notches, Qt::ControlModifier); }

TEST(Zoom, CtrlWheelKeepsThePicturePointUnderThePointer) {
    TMainForm form;
    // A 1200 x 1000 picture stays larger than the view at every level tried, so scrolling can keep
    // the point still.
    form.Painting().SetPicture(Bitmap(1200, 1000));
    form.PaintingView().RefreshFromPicture();
    form.show();
    QApplication::processEvents();
    QWidget* viewport = form.findChild<QScrollArea*>("ScrollBox1")->viewport();
    // The pointer sits at 30% across and 60% down the viewport, away from the centre, so a zoom
    // about the centre would fail.
    const QPoint pointer = viewport->mapTo(&form, QPoint(viewport->width() * 3 / 10, viewport->height() * 6 / 10));
    const auto pictureUnderPointer = [&] {
        // A point in view pixels divided by the zoom gives picture pixels.
        return QPointF(form.PaintingView().mapFrom(&form, pointer)) / form.PaintingView().Zoom();
    };
    // In and out again, the picture larger than the view at every level.
    for (const auto& [notches, zoom] : {std::pair{1, 2.0}, {1, 3.0}, {1, 4.0}, {-2, 2.0}, {-1, 1.0}}) {
        const QPointF before = pictureUnderPointer();
        CtrlWheel(form, pointer, notches);
        ASSERT_EQ(form.PaintingView().Zoom(), zoom);
        // The drift is taken back to screen pixels, and at most one pixel is allowed.
        const QPointF moved = (pictureUnderPointer() - before) * zoom;
        EXPECT_LE(std::max(std::abs(moved.x()), std::abs(moved.y())), 1.0) << "at zoom " << zoom;
    }
}

TEST(Zoom, ShiftWheelScrollsSidewaysAndThePlainWheelUpAndDown) {
    TMainForm form;
    form.Painting().SetPicture(Bitmap(3000, 3000));
    form.PaintingView().RefreshFromPicture();
    form.show();
    // Several rounds of event processing come before the viewport and scroll bars are read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    auto* area = form.findChild<QScrollArea*>("ScrollBox1");
    const QPoint overPainting = area->viewport()->mapTo(&form, QPoint(100, 100));
    const auto scrolled = [area] {
        return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
    };
    // One notch down: to the right with Shift, down without.
    Wheel(form, overPainting, -1, Qt::ShiftModifier);
    const QPoint sideways = scrolled();
    EXPECT_GT(sideways.x(), 0);
    // One notch scrolls a few lines, less than the page step.
    EXPECT_LT(sideways.x(), area->horizontalScrollBar()->pageStep());  // a notch's lines, not a page
    EXPECT_EQ(sideways.y(), 0);
    Wheel(form, overPainting, -1, Qt::NoModifier);
    // The plain wheel leaves the sideways position as Shift left it.
    EXPECT_EQ(scrolled().x(), sideways.x());
    EXPECT_GT(scrolled().y(), 0);
}

TEST(RecentFiles, LoadAddsNewestFirstAndAMissingFileIsDroppedWithAMessage) {
    QTemporaryDir folder;
    TMainForm form;
    const QString a = folder.filePath("a.png"), b = folder.filePath("b.png");
    SavePictureFile(a.toStdString(), Bitmap(10, 10));
    SavePictureFile(b.toStdString(), Bitmap(20, 10));
    form.Files().LoadPicture(a);
    form.Files().LoadPicture(b);
    // Loading a again moves it to the front, and b follows it rather than a second copy of a.
    form.Files().LoadPicture(a);
    EXPECT_EQ(form.Files().Recent().Files().mid(0, 2), (QStringList{a, b}));
    // The last folder follows the folder of the files just loaded.
    EXPECT_EQ(RecentFiles::LastFolder(), folder.path());

    QFile::remove(b);
    QString message;
    // The message box handler is set before the menu action, which raises the box, and it stores
    // the box's text.
    AnswerMessageBox(QMessageBox::Ok, &message);
    // Entry 1 of the menu is b, the second file in the list, which was just deleted.
    form.findChild<QMenu*>("FileRecent")->actions().at(1)->trigger();
    EXPECT_TRUE(message.contains("b.png")) << message.toStdString();
    EXPECT_FALSE(form.Files().Recent().Files().contains(b));
    // The failed load leaves a's 10-wide painting in place.
    EXPECT_EQ(form.Painting().Width(), 10);  // the painting stays
}

}  // namespace
}  // namespace dotsmith::ui
