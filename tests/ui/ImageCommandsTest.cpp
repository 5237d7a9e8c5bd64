/*
 * Drives the Image menu's commands and dialogs in a main window and checks the painting they
 * leave. Cut and paste go through the system clipboard. The resize and flip/rotate dialogs are
 * answered by handlers queued with WhenModalAppears, so each test queues its answer first and then
 * runs the command that opens the dialog. The window's results are also compared with the
 * command-line program run on the same file. The file ends with printing three copies to a PDF
 * queue and measuring where the ink lands on the first page.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include "ModalDriver.h"
#include "app/FormAttributes.h"
#include "app/FormFlipRot.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/ImageCommands.h"
#include "app/commands/PrintCommands.h"
#include "app/PrintQueue.h"
#include "common/BitmapImage.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::WhenModalAppears;

// Cut copies the whole 250x250 picture to the clipboard and then whitens it without shrinking the
// painting. Paste puts the pixel back at the same place.
TEST(ImageCommands, CutCopiesThenWhitensAndPasteBringsItBack) {
    TMainForm form;
    form.Painting().Picture().SetPixel(3, 4, RGB(10, 20, 30));
    form.Image().EditCutClick();
    EXPECT_EQ(form.Painting().Picture().Pixel(3, 4), kWhite);
    EXPECT_EQ(form.Painting().Width(), 250);
    const QImage onClipboard = QApplication::clipboard()->image();
    ASSERT_EQ(onClipboard.size(), QSize(250, 250));
    EXPECT_EQ(onClipboard.pixelColor(3, 4), QColor(10, 20, 30));
    form.Image().EditPasteClick();
    EXPECT_EQ(form.Painting().Picture().Pixel(3, 4), RGB(10, 20, 30));
}

// A 400x300 all-blue image is pasted onto the 250x250 painting. The width stays 250 and the last
// pixel (249,249) turns blue, so the paste covers the painting without resizing it.
TEST(ImageCommands, PasteOfALargerPictureKeepsThePaintingsSize) {
    TMainForm form;
    QImage big(400, 300, QImage::Format_RGB32);
    big.fill(QColor(0, 0, 255));
    QApplication::clipboard()->setImage(big);
    form.Image().EditPasteClick();
    EXPECT_EQ(form.Painting().Width(), 250);
    EXPECT_EQ(form.Painting().Picture().Pixel(249, 249), RGB(0, 0, 255));
}

// Answers the resize dialog once it shows: a custom size or a preset.
void AnswerResize(const QString& width, const QString& height, bool stretch) {
    // The handler ignores any modal that is not the resize dialog, so a stray box does not take
    // the answer. The Stretch or Resize radio is found by its text.
    WhenModalAppears([=](QWidget* w) {
        auto* dialog = qobject_cast<TFormAttributes*>(w);
        if (!dialog) return;
        dialog->EdWidth()->setText(width);
        dialog->EdHeight()->setText(height);
        // Custom is checked after both texts are set, so the typed size is the one used, not a
        // preset.
        dialog->findChild<QRadioButton*>("RadCustom")->setChecked(true);
        for (auto* radio : dialog->findChildren<QRadioButton*>()) {
            if (radio->text() == (stretch ? "Stretch" : "Resize")) radio->setChecked(true);
        }
        dialog->accept();
    });
}

// The green pixel at column 249 survives the growth to 320x240. Column 250 and the far corner
// (319,239) take the brush's red, so the old picture stays at the top left and the new strip is
// filled with the brush colour.
TEST(ImageCommands, ResizeKeepsTheTopLeftAndPaintsTheNewStripWithTheBrush) {
    TMainForm form;
    form.Painting().Picture().SetPixel(249, 0, RGB(0, 255, 0));
    form.Painting().Canvas().SetBrushColor(RGB(255, 0, 0));
    AnswerResize("320", "240", false);
    form.Image().Attributes1Click();
    EXPECT_EQ(form.Painting().Width(), 320);
    EXPECT_EQ(form.Painting().Height(), 240);
    EXPECT_EQ(form.Painting().Picture().Pixel(249, 0), RGB(0, 255, 0));
    EXPECT_EQ(form.Painting().Picture().Pixel(250, 0), RGB(255, 0, 0));
    EXPECT_EQ(form.Painting().Picture().Pixel(319, 239), RGB(255, 0, 0));
}

// Each bad size is answered in turn, with an OK box queued to catch the message. A non-empty
// message and an unchanged 250x250 painting together mean the size was refused.
TEST(ImageCommands, ResizeRefusesSizesItCannotMake) {
    TMainForm form;
    for (auto [w, h] : {std::pair{"0", "10"}, {"10", "-1"}, {"100000", "100000"}, {"4611686018427388004", "4"}}) {
        AnswerResize(w, h, false);
        QString message;
        testing::AnswerMessageBox(QMessageBox::Ok, &message);
        // Triggering the QAction runs the command by the same route as the menu, unlike the direct
        // Attributes1Click calls in the other tests.
        form.findChild<QAction*>("Attributes1")->trigger();  // as the menu runs it
        EXPECT_FALSE(message.isEmpty()) << w << " x " << h;
        EXPECT_EQ(form.Painting().Width(), 250) << w;
        EXPECT_EQ(form.Painting().Height(), 250) << h;
    }
}

// Typed from the keyboard alone: every opening starts in the width, ready
// to be typed over.
TEST(ImageCommands, ResizeDialogIsFilledFromTheKeyboardStartingInTheWidth) {
    TMainForm form;
    form.show();
    // The second opening checks that focus starts in the width again, not where the first answer
    // left it.
    for (const auto& [width, height] : {std::pair{"300", "200"}, {"120", "90"}}) {
        WhenModalAppears([=](QWidget* w) {
            auto* dialog = qobject_cast<TFormAttributes*>(w);
            if (!dialog) return;
            EXPECT_EQ(dialog->focusWidget(), dialog->EdWidth());
            QTest::keyClicks(dialog->focusWidget(), width);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(dialog->focusWidget(), dialog->EdHeight());
            // The height field is selected first so that the typed height replaces its old text
            // instead of being added to it.
            dialog->EdHeight()->selectAll();
            QTest::keyClicks(dialog->focusWidget(), height);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        form.findChild<QAction*>("Attributes1")->trigger();
        EXPECT_EQ(form.Painting().Width(), QString(width).toInt());
        EXPECT_EQ(form.Painting().Height(), QString(height).toInt());
    }
}

// Choosing preset 3 checks Presets. Editing the width by hand switches to Custom. Typing a name
// that is not in the list switches back to Presets, but then no size is given.
TEST(ImageCommands, ResizeDialogChoosesCustomOrPresetByWhatIsUsed) {
    TMainForm form;
    TFormAttributes& dialog = form.Image().FormAttributes();
    auto* custom = dialog.findChild<QRadioButton*>("RadCustom");
    auto* presets = dialog.findChild<QRadioButton*>("RadPresets");
    dialog.CmbPresets()->setCurrentIndex(3);
    EXPECT_TRUE(presets->isChecked());
    EXPECT_EQ(dialog.PresetSize(), QSize(456, 456));  // "Cd Cover"
    dialog.EdWidth()->setFocus();
    // The signal is emitted directly because Qt's setText does not emit textEdited, and it is
    // textEdited that marks a change as made by the user.
    emit dialog.EdWidth()->textEdited("12");
    EXPECT_TRUE(custom->isChecked());
    dialog.CmbPresets()->setEditText("huge");
    EXPECT_TRUE(presets->isChecked());
    EXPECT_FALSE(dialog.PresetSize().has_value());
}

// A new dialog starts on horizontal flip with the angle buttons disabled. Choosing Rotate enables
// them. After a flip is chosen, choosing Rotate again finds 180 still checked.
TEST(ImageCommands, FlipRotateDialogRemembersItsAngleButNotItsOperation) {
    TFormFlipRot dialog;
    EXPECT_EQ(dialog.Operation(), "fliphoriz");
    auto* rad180 = dialog.findChild<QRadioButton*>("Rad180");
    EXPECT_FALSE(rad180->isEnabled());
    dialog.findChild<QRadioButton*>("RadRotate")->click();
    rad180->click();
    EXPECT_EQ(dialog.Operation(), "rot180");
    dialog.findChild<QRadioButton*>("RadFVert")->click();
    EXPECT_EQ(dialog.Operation(), "flipvert");
    EXPECT_FALSE(rad180->isEnabled());
    dialog.findChild<QRadioButton*>("RadRotate")->click();
    EXPECT_TRUE(rad180->isChecked());
    EXPECT_EQ(dialog.Operation(), "rot90");
}

// Width 5 shows the solid button as checked and disables every dash button, yet the pen keeps its
// Dash style. Going back to width 1 enables them again. Clicking solid then gives the InsideFrame
// style, not Solid.
TEST(ImageCommands, WidePensDisableTheDashButtons) {
    TMainForm form;
    auto* width = form.findChild<QSpinBox*>("PenSize");
    auto* solid = form.findChild<QToolButton*>("MbPenSolid");
    auto* dash = form.findChild<QToolButton*>("MbPenDash");
    dash->click();
    EXPECT_EQ(form.Painting().Canvas().GetPen().style, PenStyle::Dash);
    width->setValue(5);
    EXPECT_EQ(form.Painting().Canvas().GetPen().width, 5);
    EXPECT_TRUE(solid->isChecked());
    EXPECT_EQ(form.Painting().Canvas().GetPen().style, PenStyle::Dash);  // only the button shows solid
    for (const char* name : {"MbPenDash", "MbPenDot", "MbPenDashDot", "MbPenDashDotDot"}) {
        EXPECT_FALSE(form.findChild<QToolButton*>(name)->isEnabled()) << name;
    }
    width->setValue(1);
    EXPECT_TRUE(dash->isEnabled());
    EXPECT_TRUE(solid->isChecked());
    solid->click();
    EXPECT_EQ(form.Painting().Canvas().GetPen().style, PenStyle::InsideFrame);
}

// Answers the flip/rotate dialog by clicking its buttons in turn.
void AnswerFlipRotate(const QStringList& buttons) {
    // Buttons are clicked in the order given. Rotate must come before an angle, because Qt ignores
    // clicks on the angle buttons while they are disabled.
    WhenModalAppears([=](QWidget* w) {
        auto* dialog = qobject_cast<TFormFlipRot*>(w);
        if (!dialog) return;
        for (const QString& name : buttons) dialog->findChild<QRadioButton*>(name)->click();
        dialog->accept();
    });
}

// dotsmith-cli's image commands give the window's pictures: each command of
// the Image menu, run in the window on a loaded file, beside the command line
// run on that file.
TEST(ImageCommands, TheCommandLineGivesTheWindowsPictures) {
    // Each case pairs the command-line words with the same command done through the window's
    // dialog.
    struct Case {
        QStringList cliWords;
        std::function<void(TMainForm&)> runInWindow;
    };
    const auto flipRotate = [](QStringList buttons) {
        return [buttons](TMainForm& form) {
            AnswerFlipRotate(buttons);
            form.Image().FlipRotate1Click();
        };
    };
    const auto resize = [](QString width, QString height, bool stretch) {
        return [=](TMainForm& form) {
            AnswerResize(width, height, stretch);
            form.Image().Attributes1Click();
        };
    };
    const Case cases[] = {
        {{"flip", "horizontal"}, flipRotate({"RadFHoriz"})},
        {{"flip", "vertical"}, flipRotate({"RadFVert"})},
        {{"rotate", "90"}, flipRotate({"RadRotate", "Rad90"})},
        {{"rotate", "180"}, flipRotate({"RadRotate", "Rad180"})},
        {{"rotate", "270"}, flipRotate({"RadRotate", "Rad270"})},
        {{"resize", "9x4"}, resize("9", "4", false)},
        {{"resize", "3x8"}, resize("3", "8", false)},
        {{"stretch", "11x3"}, resize("11", "3", true)},
        {{"stretch", "4x13"}, resize("4", "13", true)},
    };
    QTemporaryDir folder;
    // The three sizes include odd widths and a single pixel.
    for (const auto& [w, h] : {std::pair{7, 5}, {1, 1}, {4, 6}}) {
        const QString in = folder.filePath("in.ppm"), out = folder.filePath("out.ppm");
        Bitmap picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) picture.SetPixel(x, y, RGB(40 * x, 50 * y, 7 * x + 11 * y));
        SavePictureFile(in.toStdString(), picture);
        for (const Case& c : cases) {
            // A new window for each case makes every command start from the freshly loaded file.
            TMainForm form;
            form.Files().LoadPicture(in);
            c.runInWindow(form);
            QProcess cli;
            // The input and output paths are added after the command words, so a call reads like
            // "rotate 90 in.ppm out.ppm".
            cli.start(DOTSMITH_CLI, c.cliWords + QStringList{in, out});
            ASSERT_TRUE(cli.waitForFinished(30000));
            ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
            const Bitmap written = LoadPictureFile(out.toStdString());
            const std::string what = c.cliWords.join(' ').toStdString() + " on " + std::to_string(w) + "x" +
                                     std::to_string(h);
            // The sizes are asserted first, because comparing pixel lists of different sizes would
            // say nothing useful.
            ASSERT_EQ(written.Width(), form.Painting().Width()) << what;
            ASSERT_EQ(written.Height(), form.Painting().Height()) << what;
            EXPECT_EQ(written.Pixels(), form.Painting().Picture().Pixels()) << what;
        }
    }
}

// The printing test needs the PDF printer the test command sets up.
constexpr const char* kPdfQueue = "DotsmithPDF";

// QDir::Time lists the newest files first, so the first PDF changed at or after the start time and
// not empty is the newest one. An empty string means none has appeared yet.
QString NewestPdfSince(const QDateTime& since) {
    const QDir out(QDir::home().filePath("PDF"));
    for (const QFileInfo& f : out.entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
        if (f.lastModified() >= since && f.size() > 0) return f.absoluteFilePath();
    }
    return {};
}

// Waits up to 30 seconds and returns only the standard output. The exit code is not looked at.
QString RunProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Printing, ThreeCopiesReachThePdfPrinterAsThreePages) {
    const QPrinterInfo queue = QPrinterInfo::printerInfo(kPdfQueue);
    if (queue.isNull()) GTEST_SKIP() << "no " << kPdfQueue << " printer (scripts/start-print-queue)";
    TMainForm form;
    form.Painting().SetPicture(Bitmap(100, 50));
    Surface& s = form.Painting().Canvas();
    s.SetBrushColor(kBlack);
    s.FillRect({0, 0, 100, 50});
    // The start time is moved back one second so that a PDF stamped within the same second still
    // counts as new.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    form.Printing().PrintPainting(queue, 3);

    QString pdf;
    // Polls every 100 ms, up to 300 times, so the test waits about 30 seconds at most.
    for (int i = 0; i < 300 && pdf.isEmpty(); ++i) {
        QThread::msleep(100);
        pdf = NewestPdfSince(started);
    }
    ASSERT_FALSE(pdf.isEmpty()) << "no PDF appeared in ~/PDF";
    QThread::msleep(500);  // let the backend finish writing
    EXPECT_TRUE(RunProgram("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+3\\b")));

    // The black picture starts 200 printer pixels from the page's corner and
    // is 477 x 138 of them: find it on the first page, rendered at a quarter
    // of the printer's resolution.
    const int dpi = QueueResolution(kPdfQueue);
    ASSERT_GT(dpi, 0);
    // At a quarter of the resolution the expected box is 50 px from the left and top, 119.25 px
    // wide and 34.5 px tall. Each is allowed 2 px either way.
    const double scale = 0.25;
    const QString png = pdf + "-page";
    RunProgram("pdftoppm", {"-png", "-r", QString::number(dpi * scale), "-f", "1", "-l", "1", "-singlefile", pdf, png});
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    QRect ink;
    // The ink is the bounding box of every pixel whose grey level is below 128.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    EXPECT_NEAR(ink.left(), 200 * scale, 2);
    EXPECT_NEAR(ink.top(), 200 * scale, 2);
    EXPECT_NEAR(ink.width(), 477 * scale, 2);
    EXPECT_NEAR(ink.height(), 138 * scale, 2);
}

}  // namespace
}  // namespace dotsmith::ui
