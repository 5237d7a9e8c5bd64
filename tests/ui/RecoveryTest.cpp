/*
 * Tests the recovery copies that a running instance keeps of its painting under
 * RecoveryStore::DefaultRoot(), and how a later instance offers, restores, discards or puts aside
 * the copies left there. The Recovery fixture points XDG_DATA_HOME at a temporary home before each
 * test and puts the old value back after it, so that the copies stay in that test's home.
 * StartProgram runs the real executable offscreen with a one-second delay setting and a stroke
 * script, and Kill ends it with SIGKILL so that its copy is left behind. Expected replays the same
 * script in an in-process form to give the pixels a copy should hold. AnswerOffer must be called
 * before OfferRecoveryCopies, since it answers the next modal dialog.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "ModalDriver.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/RecoveryCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/NewBmpDlg.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryWriter.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"
#include "formats/RecoveryFile.h"

namespace dotsmith::ui {
namespace {

using testing::AnswerMessageBox;
using testing::WhenModalAppears;

// Two strokes in not-xor: each run of the script toggles the same pixels.
constexpr const char* kStrokes =
    "pen width 5 mode notxor\n"
    "drag 10 10 200 120 steps 12\n"
    "drag 30 140 180 20 steps 12\n";

// Width and height are checked before the pixel data, so two pictures of different shapes that
// hold the same number of pixels are not taken as alike.
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

// Each test keeps its recovery copies (and the program's settings) in
// folders of its own, as a user's home would.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The previous value is kept here so that TearDown can put it back once the test is over.
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", DataHome().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome); }

    QString DataHome() const { return home.filePath("data"); }
    QString ConfigHome() const { return home.filePath("config"); }
    QString RecoveryRoot() const { return RecoveryStore::DefaultRoot(); }

    QStringList CopiesOnDisk() const {
        QStringList found;
        // Subfolders are searched because each instance keeps its copy in a folder of its own
        // below the root; only files named kCopyName count.
        QDirIterator it(RecoveryRoot(), {RecoveryStore::kCopyName}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }

    QString WritePicture(const QString& name, int width, int height) const {
        Bitmap picture(width, height);
        // One pixel per row, at column y % width, with its red taken from the row number, so that
        // the picture is not uniform; uint8_t(y) wraps past 255, so row 300 gets red 44.
        for (int y = 0; y < height; ++y) picture.SetPixel(y % width, y, RGB(uint8_t(y), 40, 200));
        const QString path = home.filePath(name);
        SavePictureFile(path.toStdString(), picture);
        return path;
    }

    // The program itself, offscreen, with this test's folders; it opens
    // picture and runs the strokes once, or every everyMs.
    std::unique_ptr<QProcess> StartProgram(const QString& picture, int everyMs = 0) const {
        // The settings file sets the recovery delay to one second, so the started program writes
        // its first copy soon after it opens the picture.
        QDir().mkpath(ConfigHome() + "/Dotsmith");
        QFile settings(ConfigHome() + "/Dotsmith/Dotsmith.conf");
        settings.open(QIODevice::WriteOnly);
        settings.write("[recovery]\ndelaySeconds=1\n");
        settings.close();
        QFile script(home.filePath("strokes.txt"));
        script.open(QIODevice::WriteOnly);
        script.write(kStrokes);
        script.close();

        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", DataHome());
        env.insert("XDG_CONFIG_HOME", ConfigHome());
        env.insert("DOTSMITH_TEST_SCRIPT", script.fileName());
        // With everyMs at 0 the variable is left out, so the child runs the strokes only once.
        if (everyMs > 0) env.insert("DOTSMITH_TEST_SCRIPT_EVERY_MS", QString::number(everyMs));
        process->setProcessEnvironment(env);
        // ForwardedChannels passes the child's output straight to the test's own output, so its
        // messages show in the test log.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(DOTSMITH_EXECUTABLE, {picture});
        // Only the start is awaited here; the copy itself is waited for by WaitForCopy.
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // Waits for the program's first recovery copy; empty when none came.
    QString WaitForCopy() const {
        QElapsedTimer waited;
        waited.start();
        // Polls every 50 ms for up to two minutes and returns the first path found; if there are
        // several copies, which one comes back depends on the order of the directory listing.
        while (waited.elapsed() < 120000) {
            if (const QStringList copies = CopiesOnDisk(); !copies.isEmpty()) return copies.first();
            QThread::msleep(50);
        }
        return {};
    }

    static void Kill(QProcess& process) {
        ::kill(pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
    }

    // The painting as the program had it: the picture opened, then the
    // strokes run the given number of times.
    static Bitmap Expected(const QString& picture, int runs) {
        TMainForm form;
        form.Files().LoadPicture(picture);
        for (int i = 0; i < runs; ++i) form.ToolMenu().RunScript(kStrokes);
        return form.Painting().Picture();
    }

    static void Draw(TMainForm& form) { form.ToolMenu().RunScript(kStrokes); }

    // Draws and waits until the copy is on disk.
    static QString DrawAndKeepCopy(TMainForm& form) {
        Draw(form);
        // WriteNow asks for a copy at once instead of after the delay, and WaitForWrite blocks
        // until it is written, so the copy is there when it is checked.
        form.Recovery().Writer().WriteNow();
        EXPECT_TRUE(form.Recovery().Writer().WaitForWrite());
        const QString copy = form.Recovery().Writer().Store().CopyPath();
        EXPECT_TRUE(QFileInfo::exists(copy));
        return copy;
    }

    // Answers the next recovery offer with choice; tells what it offered.
    static void AnswerOffer(RecoveryDialog::Choice choice, QString* firstOffered, int* offeredCount = nullptr) {
        // The handler ignores any modal that is not a RecoveryDialog; it reads the first entry's
        // text and the entry count before clicking the chosen button.
        WhenModalAppears([=](QWidget* w) {
            auto* dialog = qobject_cast<RecoveryDialog*>(w);
            if (!dialog) return;
            *firstOffered = dialog->List()->item(0)->text();
            if (offeredCount) *offeredCount = dialog->List()->count();
            dialog->Button(choice)->click();
        });
    }

    QTemporaryDir home;
    QByteArray savedDataHome;
};

TEST_F(Recovery, APaintingOfAKilledProgramIsOfferedAndRestoredWithItsName) {
    const QString picture = WritePicture("photo.png", 260, 180);
    auto program = StartProgram(picture);
    // The copy must be on disk before the kill, or nothing would be left to offer.
    ASSERT_FALSE(WaitForCopy().isEmpty());
    Kill(*program);

    TMainForm form;
    QString offered;
    int count = 0;
    AnswerOffer(RecoveryDialog::Choice::Restore, &offered, &count);
    form.Recovery().OfferRecoveryCopies();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(offered.contains(picture)) << offered.toStdString();
    EXPECT_EQ(form.DocumentName(), picture);
    EXPECT_TRUE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.StatusText(0), "[Modified]");
    EXPECT_TRUE(SamePixels(form.Painting().Picture(), Expected(picture, 1)));
    // Restored is kept safe again by this instance alone; the old copy is gone.
    ASSERT_TRUE(form.Recovery().Writer().WaitForWrite());
    EXPECT_EQ(CopiesOnDisk(), QStringList{form.Recovery().Writer().Store().CopyPath()});
}

TEST_F(Recovery, AKillDuringAWriteLeavesTheOldCopyOrTheNewOneWhole) {
    const QString picture = WritePicture("large.png", 1600, 1200);
    // A copy may hold either of these two states, after the first or after the second run of the
    // strokes, because the child repeats them every 1300 ms.
    const Bitmap states[] = {Expected(picture, 1), Expected(picture, 2)};
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto program = StartProgram(picture, 1300);
        ASSERT_FALSE(WaitForCopy().isEmpty());
        // A random wait of 300 to 2999 ms (bounded excludes the upper end) lands the kill at
        // varied points relative to the writes, some of them in the middle of one.
        QThread::msleep(QRandomGenerator::global()->bounded(300, 3000));
        Kill(*program);
        const QStringList copies = CopiesOnDisk();
        // A kill in mid-write must not leave a second or a partial file beside the copy.
        ASSERT_EQ(copies.size(), 1);
        const RecoveryCopy copy = ReadRecoveryFile(FileContents(copies.first().toStdString()).Bytes());
        EXPECT_TRUE(SamePixels(copy.picture, states[0]) || SamePixels(copy.picture, states[1])) << attempt;
        // Clearing the root lets the next attempt's WaitForCopy see only the copy of the new
        // program.
        QDir(RecoveryRoot()).removeRecursively();
    }
}

// What ends the need for a copy removes it.
TEST_F(Recovery, SaveNewLoadAndTurningItOffLeaveNoCopy) {
    const QString named = WritePicture("named.png", 220, 160);
    const QString other = WritePicture("other.png", 40, 30);
    // The save question answered No, then what comes next.
    const auto answerNoThen = [](std::function<void(QWidget*)> next) {
        // Clicks No on the save question and only then installs next for the modal that follows,
        // so that the two dialogs are answered in order.
        WhenModalAppears([next](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                box->button(QMessageBox::No)->click();
                if (next) WhenModalAppears(next);
            }
        });
    };
    const std::pair<const char*, std::function<void(TMainForm&)>> cases[] = {
        {"save", [](TMainForm& form) { form.Files().SaveFile(); }},
        {"new",
         [&](TMainForm& form) {
             answerNoThen([](QWidget* w) {
                 if (auto* dialog = qobject_cast<TNewBmpDlg*>(w)) dialog->accept();
             });
             form.Files().FileNewClick();
         }},
        {"load",
         [&](TMainForm& form) {
             answerNoThen(nullptr);
             form.Files().OpenRecent(other);
         }},
        {"recovery turned off", [](TMainForm& form) { form.Recovery().Writer().SetSettings({.enabled = false}); }},
    };
    for (const auto& [what, end] : cases) {
        {
            TMainForm form;
            form.Files().LoadPicture(named);
            DrawAndKeepCopy(form);
            end(form);
            form.Recovery().Writer().WaitForWrite();
            // After a save, a new painting or a load, the painting is no longer modified; turning
            // recovery off leaves it modified, so that case is exempt.
            EXPECT_FALSE(form.Painting().Picture().Modified() && std::string(what) != "recovery turned off") << what;
            EXPECT_TRUE(CopiesOnDisk().isEmpty()) << what;
            form.Recovery().Writer().SetSettings({});
        }
        // A clean end of the session takes the instance's folder too.
        EXPECT_TRUE(QDir(RecoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << what;
    }
}

TEST_F(Recovery, ClosingWithNoEndsTheSessionWithoutACopy) {
    // The form is made on the heap so that delete ends the session at a chosen point, before the
    // disk is checked.
    auto* form = new TMainForm;
    form->show();
    DrawAndKeepCopy(*form);
    // The answer to the save question is set up before close, which asks it.
    AnswerMessageBox(QMessageBox::No);
    EXPECT_TRUE(form->close());
    delete form;
    EXPECT_TRUE(CopiesOnDisk().isEmpty());
    EXPECT_TRUE(QDir(RecoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(Recovery, ARunningInstanceNeverOffersAnothersCopy) {
    TMainForm first;
    DrawAndKeepCopy(first);
    TMainForm second;
    // The first instance is still running, so the second one claims none of its copies, and the
    // one copy stays on disk.
    EXPECT_TRUE(second.Recovery().Writer().Store().ClaimLeftCopies().copies.empty());
    EXPECT_EQ(CopiesOnDisk().size(), 1);
}

TEST_F(Recovery, AFolderThatCannotBeWrittenTurnsRecoveryOffAndDrawingGoesOn) {
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Beneath a plain file no folder can be made, whoever runs the test.
    qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit() + "/data");
    TMainForm form;
    form.show();
    const Bitmap before = form.Painting().Picture();
    Draw(form);
    form.Recovery().Writer().WriteNow();
    form.Recovery().Writer().WaitForWrite();
    // The failed write did not stop the drawing from changing the picture.
    EXPECT_FALSE(SamePixels(before, form.Painting().Picture()));
    auto* status = form.findChild<QLabel*>("RecoveryStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Recovery off");
    EXPECT_FALSE(form.Recovery().Writer().Trouble().isEmpty());
    // A second run of the not-xor strokes brings the pixels back to what they were, which shows
    // that drawing still works after the failure.
    Draw(form);  // and on
    EXPECT_TRUE(SamePixels(before, form.Painting().Picture()));
}

// Links in the recovery folder are not ours: neither the folder of files a
// link leads to nor one holding a copy is offered, locked, emptied or removed.
TEST_F(Recovery, LinkedFoldersSurviveAStartADiscardAndARestore) {
    const QString files = home.filePath("files"), copy = home.filePath("copy");
    QDir().mkpath(files);
    QFile(files + "/keep.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(copy);
    // The folder behind the link holds a well-formed copy, so only its being reached through a
    // link keeps it from being offered.
    WriteRecoveryFile((copy + "/" + RecoveryStore::kCopyName).toStdString(), {"linked.png", true}, Bitmap(4, 3));
    QDir().mkpath(RecoveryRoot());
    ASSERT_TRUE(QFile::link(files, RecoveryRoot() + "/1-files"));
    ASSERT_TRUE(QFile::link(copy, RecoveryRoot() + "/2-copy"));

    // Runs once with Discard and once with Restore; the left folder is made again for each run
    // because either choice removes it.
    for (const auto choice : {RecoveryDialog::Choice::Discard, RecoveryDialog::Choice::Restore}) {
        const QString left = RecoveryRoot() + "/3-left";
        QDir().mkpath(left);
        WriteRecoveryFile((left + "/" + RecoveryStore::kCopyName).toStdString(), {"left.png", true}, Bitmap(5, 2));
        TMainForm form;
        QString offered;
        int count = 0;
        AnswerOffer(choice, &offered, &count);
        form.Recovery().OfferRecoveryCopies();
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(offered.startsWith("left.png")) << offered.toStdString();
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_EQ(QDir(files).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.txt"});
        EXPECT_EQ(QDir(copy).entryList(QDir::Files | QDir::Hidden), QStringList{RecoveryStore::kCopyName});
        EXPECT_TRUE(QFileInfo(RecoveryRoot() + "/1-files").isSymLink());
        EXPECT_TRUE(QFileInfo(RecoveryRoot() + "/2-copy").isSymLink());
    }
}

// The name a copy holds is shown as one line of text, whatever it holds.
TEST_F(Recovery, ARestoredNameIsShownAsText) {
    const QString left = RecoveryRoot() + "/1-left";
    QDir().mkpath(left);
    // The stored name holds a newline and an escape character.
    WriteRecoveryFile((left + "/" + RecoveryStore::kCopyName).toStdString(), {"/tmp/a\nb\x1b[31m.png", true},
                      Bitmap(5, 2));
    TMainForm form;
    QString offered;
    AnswerOffer(RecoveryDialog::Choice::Restore, &offered);
    form.Recovery().OfferRecoveryCopies();
    // The offer text and the window title show each control character as U+FFFD, while
    // DocumentName keeps the name as it was stored.
    EXPECT_TRUE(offered.startsWith(QString("a\uFFFDb\uFFFD[31m.png\n/tmp/a\uFFFDb\uFFFD[31m.png\n")))
        << offered.toStdString();
    EXPECT_EQ(form.windowTitle(), QString("Dotsmith :: a\uFFFDb\uFFFD[31m.png"));
    EXPECT_EQ(form.DocumentName(), "/tmp/a\nb\x1b[31m.png");  // Save still writes where it was
}

TEST_F(Recovery, ADamagedCopyIsReportedByNameAndPutAside) {
    const QString folder = RecoveryRoot() + "/1-dead";
    QDir().mkpath(folder);
    QFile damaged(folder + "/" + RecoveryStore::kCopyName);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const char bytes[] = "DOTSMITH RECOVERY 1\n\x01\x05\0\0\0hello\x89PNG broken";
    // sizeof(bytes) - 1 writes every byte of the literal, the embedded zero bytes included, but
    // not its closing NUL.
    damaged.write(bytes, sizeof(bytes) - 1);
    damaged.close();
    TMainForm form;
    QString message;
    // The error box's answer is set up before the offer starts, and its text is captured into
    // message.
    AnswerMessageBox(QMessageBox::Ok, &message);
    form.Recovery().OfferRecoveryCopies();
    EXPECT_TRUE(message.contains(damaged.fileName())) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The damaged folder is moved, under its own name, into a folder named damaged in the root,
    // not deleted.
    EXPECT_TRUE(QFileInfo::exists(RecoveryRoot() + "/damaged/1-dead/" + RecoveryStore::kCopyName));
    // Nothing was restored, so the form keeps its new, unnamed painting.
    EXPECT_EQ(form.DocumentName(), "New Painting");
}

}  // namespace
}  // namespace dotsmith::ui
