/*
 * Checks the main window's behaviour: its starting state and status fields, the three answers to
 * the question asked when a modified painting is closed, menu shortcuts and mnemonics, style bars
 * that follow what a tool changed, memory failures turned into messages, and which window a
 * message box is placed over. Modal boxes are answered by handlers queued before the call that
 * opens them.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <new>

#include "ModalDriver.h"
#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "WindowInput.h"
#include "backdrops/ZirovavQBF.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {
namespace {

using testing::AnswerMessageBox;
using testing::WhenModalAppears;

// Status field 0 holds the modified mark, field 2 the tool and field 3 the painting's name. Field
// 1 shows the pointer position, as the next tests show.
TEST(MainForm, StartsWithAWhiteNewPaintingAndItsStatus) {
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "Dotsmith :: New Painting");
    EXPECT_EQ(form.StatusText(0), "");
    EXPECT_EQ(form.StatusText(2), "Tool:: freehand");
    EXPECT_EQ(form.StatusText(3), "New Painting");
    EXPECT_EQ(form.Painting().Width(), 250);
    EXPECT_EQ(form.Painting().Height(), 250);
    EXPECT_EQ(form.Painting().Picture().Pixel(125, 125), kWhite);
    EXPECT_FALSE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.Painting().Canvas().GetBrush().style, BrushStyle::Solid);
    EXPECT_EQ(form.Painting().Canvas().GetPen().style, PenStyle::Solid);
    EXPECT_EQ(form.ForegroundColour(), kBlack);
    EXPECT_EQ(form.BackgroundColour(), kWhite);
    EXPECT_EQ(form.PaintingView().size(), QSize(250, 250));
    EXPECT_TRUE(form.findChild<QToolButton*>("MbBrushClear")->isChecked());
    EXPECT_TRUE(form.findChild<QToolButton*>("MbPenSolid")->isChecked());
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Color Box will eventually go here");
}

// Whatever handler runs out of memory, the application object turns it into a
// message and the program goes on.
TEST(MainForm, AnAllocationFailureInAnyHandlerBecomesAMessage) {
    // The exception is thrown from a zero-delay timer, so it comes out of the event loop rather
    // than from a call in the test. Events are processed for up to 10 seconds until the box has
    // been answered.
    QString shown;
    AnswerMessageBox(QMessageBox::Ok, &shown);
    QTimer::singleShot(0, [] { throw std::bad_alloc(); });
    QElapsedTimer clock;
    clock.start();
    while (shown.isEmpty() && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(shown, "Not enough memory to finish this command.");
}

// Moving only updates the pointer field. Field 0 changes only when the mouse button goes up.
TEST(MainForm, ClickRefreshesTheStatusAndMovesShowThePointer) {
    TMainForm form;
    TkryDrawImage& canvas = form.Painting();
    canvas.MouseDown(MouseButton::Left, {.left = true}, 10, 10);
    canvas.MouseMove({.left = true}, 40, 30);
    EXPECT_EQ(form.StatusText(1), "40, 30");
    EXPECT_EQ(form.StatusText(0), "");  // only a click refreshes it
    canvas.MouseUp(MouseButton::Left, {}, 40, 30);
    EXPECT_EQ(form.StatusText(0), "[Modified]");
}

// Changes one pixel and refreshes the window, so that closing asks the save question.
void Modify(TMainForm& form) {
    form.Painting().Picture().SetPixel(1, 1, kBlack);
    form.UpdateProg();
}

TEST(MainForm, ClosingAnUnmodifiedPaintingAsksNothing) {
    TMainForm form;
    form.show();
    EXPECT_TRUE(form.close());
}

// Cancel makes close() return false. The question names the painting, and the modified mark stays.
TEST(MainForm, CloseQuestionCancelKeepsTheWindowAndTheMark) {
    TMainForm form;
    form.show();
    Modify(form);
    QString question;
    AnswerMessageBox(QMessageBox::Cancel, &question);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(question, "Save changes to New Painting?");
    EXPECT_TRUE(form.Painting().Picture().Modified());
}

TEST(MainForm, CloseQuestionNoClosesWithoutSaving) {
    TMainForm form;
    form.show();
    Modify(form);
    AnswerMessageBox(QMessageBox::No);
    EXPECT_TRUE(form.close());
}

// Yes leads to a save dialog, and rejecting it must cancel the close and keep the painting marked
// as modified.
TEST(MainForm, CloseQuestionYesWithSaveAsCancelledKeepsTheWindowOpen) {
    TMainForm form;
    form.show();
    Modify(form);
    AnswerMessageBox(QMessageBox::Yes);
    bool sawSaveDialog = false;
    // The save dialog opens once the question is answered.
    WhenModalAppears([&](QWidget*) {
        // The outer handler meets the question box and only queues this inner one. The inner
        // handler then meets the next modal, the save dialog.
        WhenModalAppears([&](QWidget* w) {
            sawSaveDialog = qobject_cast<QFileDialog*>(w) != nullptr;
            qobject_cast<QDialog*>(w)->reject();
        });
    });
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(sawSaveDialog);
    EXPECT_TRUE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.StatusText(0), "[Modified]");
}

TEST(MainForm, MenusCarryTheirShortcuts) {
    TMainForm form;
    const std::pair<const char*, const char*> shortcuts[] = {
        {"FileNew", "Ctrl+N"},  {"FileOpen", "Ctrl+O"}, {"FileSave", "Ctrl+S"},
        {"FilePrint", "Ctrl+P"}, {"EditCut", "Ctrl+X"},  {"EditCopy", "Ctrl+C"},
        {"EditPaste", "Ctrl+V"}, {"ImageBackground", "Ctrl+B"}, {"ImageEffects", "Ctrl+E"},
    };
    for (auto [name, keys] : shortcuts) {
        auto* action = form.findChild<QAction*>(name);
        // Stops at the first missing action, since the shortcut check would dereference null.
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << name;
    }
    EXPECT_TRUE(form.findChild<QAction*>("ColorMap1")->isChecked());
    EXPECT_TRUE(form.findChild<QAction*>("ViewToolBox")->isChecked());
}

// The letter after a single "&", lower case; none without one.
QChar Mnemonic(const QString& text) {
    // Looks at each "&" together with the character after it. For example, "Save &As" gives 'a',
    // while "A&&B" gives none, because "&&" is skipped. A lone "&" at the very end is never read.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1].toLower();
        ++i;  // "&&" is a plain "&"
    }
    return {};
}

// Every menu bar and menu reached from it, each with its entries.
void ForEachMenu(const QList<QAction*>& entries, const QString& name,
                 const std::function<void(const QString&, const QList<QAction*>&)>& visit) {
    // Visits the level first, then goes depth-first into each submenu, naming it by the text of
    // the entry that opens it.
    visit(name, entries);
    for (QAction* entry : entries) {
        if (entry->menu()) ForEachMenu(entry->menu()->actions(), entry->text(), visit);
    }
}

TEST(MainForm, NoTwoEntriesOfAMenuShareAMnemonic) {
    TMainForm form;
    ForEachMenu(form.menuBar()->actions(), "menu bar", [](const QString& menu, const QList<QAction*>& entries) {
        // Each mnemonic is mapped to the first entry of this level that uses it, so a clash
        // reports both entries.
        QMap<QChar, QString> taken;
        for (QAction* entry : entries) {
            const QChar key = Mnemonic(entry->text());
            if (key.isNull()) continue;
            EXPECT_FALSE(taken.contains(key)) << menu.toStdString() << ": " << entry->text().toStdString()
                                              << " and " << taken.value(key).toStdString();
            taken.insert(key, entry->text());
        }
    });
}

// After each tool's drag, both the canvas and the matching style-bar control must show the pen
// width or brush style the tool left.
TEST(MainForm, TheStyleBarsShowWhatAToolChangedOfThePenAndBrush) {
    TMainForm form;
    form.findChild<QToolButton*>("MbBrushSolid")->click();
    form.SelectTool("zoomkeepbrush");  // leaves a 2-pixel pen
    testing::Drag(form.PaintingView(), {50, 50}, {60, 70});
    EXPECT_EQ(form.Painting().Canvas().GetPen().width, 2);
    EXPECT_EQ(form.findChild<QSpinBox*>("PenSize")->value(), 2);
    form.SelectTool("decooval");  // leaves the brush clear
    testing::Drag(form.PaintingView(), {50, 50}, {120, 90});
    EXPECT_EQ(form.Painting().Canvas().GetBrush().style, BrushStyle::Clear);
    EXPECT_TRUE(form.findChild<QToolButton*>("MbBrushClear")->isChecked());
}

TEST(MainForm, AMessageCausedInAToolWindowShowsOverIt) {
    TMainForm form;
    form.show();
    // The backdrop tool window is made active first, so that the message is raised while a tool
    // window, not the main form, has focus.
    TZirovavQBF& backdrops = form.Windows().BackdropWindow();
    backdrops.ShowBackdrops();
    backdrops.activateWindow();
    QApplication::processEvents();
    // The parent check below only means something if the tool window really is the active one.
    ASSERT_EQ(QApplication::activeWindow(), &backdrops);
    QWidget* parent = nullptr;
    bool onTop = false;
    WhenModalAppears([&](QWidget* box) {
        parent = box->parentWidget();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    form.ShowMessage("Error in Presets");
    EXPECT_EQ(parent, &backdrops);
    EXPECT_TRUE(onTop);
}

}  // namespace
}  // namespace dotsmith::ui
