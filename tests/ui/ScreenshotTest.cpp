// File > New from Screenshot. On an X server (under-xvfb.sh) each kind of
// shot is compared with the X server's own root picture; without one, the
// command says why no shot can be had.
#include <gtest/gtest.h>

#include <QDialog>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/ScreenshotDlg.h"
#include "common/BitmapImage.h"
#include "common/ScreenGrab.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::Same;
using testing::WhenModalAppears;

// Chooses the kind of shot in the next screenshot dialog, then runs then.
void AnswerScreenshotDialog(const char* kind, std::function<void()> then = {}) {
    WhenModalAppears([=](QWidget* w) {
        auto* dialog = qobject_cast<TScreenshotDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(kind)->setChecked(true);
        dialog->findChild<QSpinBox*>("ShotDelay")->setValue(0);
        if (then) then();
        dialog->accept();
    });
}

std::string RunProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The X server's root picture, as another X client reads it.
Bitmap RootPicture(const QTemporaryDir& dir) {
    const QString path = dir.filePath("root.png");
    RunProgram("import", {"-window", "root", path});
    return LoadPictureFile(path.toStdString());
}

Bitmap Crop(const Bitmap& picture, const QRect& area) {
    return BitmapFromImage(ImageView(picture).copy(area));
}

// Waits until another program's window named name is on the screen; what
// xwininfo says of it.
std::string AwaitWindow(const char* name) {
    std::string info;
    for (int i = 0; i < 100 && info.find("Map State: IsViewable") == std::string::npos; ++i) {
        QThread::msleep(100);
        QProcess look;
        look.start("xwininfo", {"-name", name});
        look.waitForFinished();
        info = look.readAllStandardOutput().toStdString();
    }
    EXPECT_NE(info.find("IsViewable"), std::string::npos) << name;
    return info;
}

class ScreenshotOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnXServer()) GTEST_SKIP() << "needs an X server (tests/ui/under-xvfb.sh)";
        // Another program shows a picture with no two neighbours alike over
        // most of the screen, so that any shift of a shot shows.
        Bitmap pattern(900, 700);
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 900; ++x) pattern.SetPixel(x, y, RGB(x * 7, y * 5, (x ^ y) * 3));
        const QString path = dir.filePath("pattern.png");
        SavePictureFile(path.toStdString(), pattern);
        viewer.start("display", {"-title", "ShotPattern", "-geometry", "+0+0", path});
        ASSERT_TRUE(viewer.waitForStarted());
        AwaitWindow("ShotPattern");
        QThread::msleep(300);  // painted
    }
    void TearDown() override {
        viewer.kill();
        viewer.waitForFinished();
    }

    // Takes a shot of the kind with the main window showing over the screen.
    // The program's windows come up only now, after the root picture was read.
    Bitmap TakeShot(const char* kind, std::function<void()> whenTaking = {}) {
        form = std::make_unique<TMainForm>();
        form->setGeometry(200, 150, 600, 450);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        AnswerScreenshotDialog(kind, whenTaking);
        testing::Trigger(*form, "FileNewScreenshot");
        EXPECT_TRUE(form->isVisible());  // back once the shot is taken
        EXPECT_EQ(form->DocumentName(), "New Painting");
        return form->Painting().Picture();
    }

    QTemporaryDir dir;
    QProcess viewer;
    std::unique_ptr<TMainForm> form;
};

// Root pictures are read before the main window shows: a shot that held
// any of the program's own windows would differ.
TEST_F(ScreenshotOnX, TheWholeScreenIsTheRootPicture) {
    const Bitmap root = RootPicture(dir);
    const Bitmap shot = TakeShot("ShotWholeScreen");
    EXPECT_TRUE(Same(shot, root));
    EXPECT_EQ(form->MenuAction("EditUndo")->text(), "&Undo New from Screenshot");
}

TEST_F(ScreenshotOnX, TheWindowUnderThePointerIsItsPartOfTheRootPicture) {
    QProcess other;
    other.start("xmessage", {"-geometry", "+60+40", "-name", "ShotTarget", "A window to take"});
    ASSERT_TRUE(other.waitForStarted());
    const std::string info = AwaitWindow("ShotTarget");
    QThread::msleep(300);  // painted
    const auto field = [&](const std::string& name) {
        const size_t at = info.find(name + ":");
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + name.size() + 1));
    };
    const int border = field("Border width");
    // xwininfo's corner is the outer one, its size that inside the border.
    const QRect window(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                       field("Width") + 2 * border, field("Height") + 2 * border);
    ASSERT_GT(window.width(), 2 * border);
    // Over the message, not its button, which would light up.
    RunProgram("xdotool", {"mousemove", QString::number(window.x() + 6), QString::number(window.y() + 6)});
    QThread::msleep(300);
    const Bitmap root = RootPicture(dir);
    const Bitmap shot = TakeShot("ShotWindow");
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(Same(shot, Crop(root, window)))
        << shot.Width() << "x" << shot.Height() << " against " << window.width() << "x" << window.height() << "+"
        << window.x() << "+" << window.y();
}

TEST_F(ScreenshotOnX, ADrawnAreaIsThatPartOfTheRootPicture) {
    const Bitmap root = RootPicture(dir);
    const Bitmap shot = TakeShot("ShotArea", [] {
        WhenModalAppears([](QWidget* picker) {  // the still of the screen, dragged on
            ASSERT_EQ(picker->objectName(), "AreaPicker");
            QTest::mousePress(picker, Qt::LeftButton, Qt::NoModifier, {300, 200});
            QTest::mouseMove(picker, {200, 150});
            QTest::mouseMove(picker, {100, 80});
            QTest::mouseRelease(picker, Qt::LeftButton, Qt::NoModifier, {100, 80});
        });
    });
    EXPECT_TRUE(Same(shot, Crop(root, QRect(100, 80, 200, 120))));
}

TEST(Screenshot, WithNeitherPortalNorXServerSaysSoAndKeepsThePainting) {
    if (OnXServer()) GTEST_SKIP() << "an X server gives shots";
    TMainForm form;
    form.Painting().Picture().SetPixel(1, 1, kBlack);
    const Bitmap before = form.Painting().Picture();
    QString message;
    AnswerScreenshotDialog("ShotWholeScreen", [&] { testing::AnswerMessageBox(QMessageBox::Ok, &message); });
    testing::Trigger(form, "FileNewScreenshot");
    EXPECT_TRUE(message.startsWith("No screenshot could be taken:")) << message.toStdString();
    EXPECT_TRUE(Same(form.Painting().Picture(), before));
}

}  // namespace
}  // namespace dotsmith::ui
