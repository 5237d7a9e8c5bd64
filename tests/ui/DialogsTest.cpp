/*
 * Checks the application's dialogs and their helpers. Each modal must open with the stay-on-top
 * flag. The open dialog's preview pane must be built on a background job and show only the newest
 * highlight. The about text, the quality dialog's width, the file dialog's size column and the
 * status note for pictures with transparency are also checked. Modal dialogs are answered by
 * handlers queued with WhenModalAppears before the command that opens them. OpenDialogPreview
 * builds a file dialog with AddPicturePreview and reaches the pane and its LatestJob by looking up
 * child objects.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWindow>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "app/AboutForm.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "common/LatestJob.h"
#include "common/PictureDialogs.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::Trigger;
using testing::WhenModalAppears;

// The widget flag and the native window's flag must both carry the hint. windowHandle is null
// while the widget has no native window, and that counts as not on top.
bool StaysOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && window->windowHandle() &&
           window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(ModalDialogs, OpenInTheLayerOfTheToolWindowsThatStayOnTop) {
    TMainForm form;
    form.show();
    const std::function<void()> opening[] = {
        [&] { Trigger(form, "HelpAbout"); },
        [&] { Trigger(form, "FileOpen"); },
        [&] { Trigger(form, "FileSaveAs"); },
        [&] { Trigger(form, "FileNew"); },
        [&] { ChooseSaveOptions(&form, *WriterByExtension("photo.jpg"), true); },
    };
    // SCOPED_TRACE records which opener failed.
    for (size_t i = 0; i < std::size(opening); ++i) {
        SCOPED_TRACE(i);
        bool onTop = false;
        WhenModalAppears([&](QWidget* modal) {
            onTop = StaysOnTop(modal);
            // Each modal is rejected right after the check, so the command returns and the loop
            // moves on.
            static_cast<QDialog*>(modal)->reject();
        });
        opening[i]();
        EXPECT_TRUE(onTop);
    }
}

// An open dialog with its preview pane, as Load shows it.
class OpenDialogPreview : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp fails the fixture if the pane has no LatestJob child.
        AddPicturePreview(dialog);
        pane = dialog.findChild<QLabel*>("PicturePreview");
        job = pane->findChild<LatestJob*>();
        ASSERT_TRUE(job);
    }
    // Emitting currentChanged imitates the user highlighting a file.
    void Highlight(const QString& path) { emit dialog.currentChanged(path); }
    // A preview counts as shown when the label holds a pixmap.
    bool Shows() const { return !pane->pixmap().isNull(); }

    QTemporaryDir folder;
    QFileDialog dialog;
    QLabel* pane = nullptr;
    LatestJob* job = nullptr;
};

TEST_F(OpenDialogPreview, IsMadeAwayFromTheWindowsThreadAndShowsTheNewestHighlightOnly) {
    const QString small = folder.filePath("small.png");
    SavePictureFile(small.toStdString(), Bitmap(30, 20));
    Highlight(small);
    EXPECT_FALSE(Shows());  // the window went on at once
    // The test stops here if the job does not report idle.
    ASSERT_TRUE(job->WaitUntilIdle());
    EXPECT_TRUE(Shows());

    // A folder highlighted before the picture's preview is made: only the folder's answer shows.
    Highlight(small);
    // Two highlights in a row. Only the folder's result may reach the pane.
    Highlight(folder.path());
    ASSERT_TRUE(job->WaitUntilIdle());
    EXPECT_FALSE(Shows());
    EXPECT_EQ(pane->text(), "(no preview)");
}

TEST_F(OpenDialogPreview, ALargePictureTellsItsSizeWithoutBeingDecoded) {
    // 5000 x 3400 black pixels: the header, then a file grown to their size
    // without writing them.
    const QString large = folder.filePath("large.ppm");
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray header = "P6\n5000 3400\n255\n";
    file.write(header);
    // resize grows the file to the header plus 5000 * 3400 * 3 = 51,000,000 bytes of pixel data
    // without writing them.
    ASSERT_TRUE(file.resize(header.size() + qint64(5000) * 3400 * 3));
    file.close();
    Highlight(large);
    ASSERT_TRUE(job->WaitUntilIdle());
    EXPECT_FALSE(Shows());
    // The pane shows size text instead of a picture.
    EXPECT_TRUE(pane->text().startsWith("5000 x 3400\n")) << pane->text().toStdString();
}

TEST(AboutBox, NamesEveryLibraryUsedAndThisReleasesChanges) {
    TFormAbout about;
    const QString text = about.findChild<QPlainTextEdit*>()->toPlainText();
    for (const char* library : {"Qt 6", "libpng", "libjpeg-turbo", "giflib", "libtiff", "zlib", "libdeflate", "libwebp",
                                "libavif", "libaom", "libheif", "libjxl", "Little CMS", "CUPS"}) {
        // Each library name must appear in the about text.
        EXPECT_TRUE(text.contains(library)) << library;
    }
    // This release brought the new formats; the first release's notes are gone.
    EXPECT_TRUE(text.contains("JPEG XL"));
    EXPECT_FALSE(text.contains("Drawing canvas with freehand"));
}

TEST(Captions, TheQualityDialogIsWideEnoughForItsCaptionAndTheFramesButtons) {
    for (const char* name : {"photo.jpg", "photo.webp", "photo.avif"}) {
        SCOPED_TRACE(name);
        int width = 0;
        int captionWidth = 0;
        WhenModalAppears([&](QWidget* dialog) {
            QFont bold = dialog->font();
            bold.setBold(true);
            // The caption width is measured with the dialog's font made bold.
            captionWidth = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
            width = dialog->width();
            static_cast<QDialog*>(dialog)->reject();
        });
        ChooseSaveOptions(nullptr, *WriterByExtension(name), true);
        ASSERT_GT(captionWidth, 0);
        // The frame's icon, three buttons and the spaces between them need
        // some 20 pixels each.
        EXPECT_GE(width, captionWidth + 6 * 20);
    }
}

TEST(Captions, TheFileDialogsSizeColumnFitsTheSizesItShows) {
    QTemporaryDir folder;
    // A sparse file of 150 GiB, its size as wide as sizes come.
    QFile large(folder.filePath("large.bmp"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(qint64(150) << 30));
    large.close();
    QFileDialog dialog(nullptr, "Load", folder.path());
    AddPicturePreview(dialog);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_TRUE(details);
    auto* files = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(files);
    // QFileSystemModel fills in the background. Events are processed for up to 500 turns of 10 ms
    // until the file shows up.
    for (int turn = 0; turn < 500 && files->rowCount(files->index(folder.path())) == 0; ++turn) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(files->rowCount(files->index(folder.path())), 1);
    QApplication::processEvents();
    const QAbstractItemView* view = details;
    // Column 1 is the size column. Its width must reach the widest size hint of its content.
    EXPECT_GE(details->header()->sectionSize(1), view->sizeHintForColumn(1));
}

TEST(LoadNote, APictureWithTransparentPartsSaysItIsShownOnWhite) {
    TMainForm form;
    form.show();
    const struct {
        const char* fixture;
        QString note;
    } cases[] = {
        {"pattern-alpha.png", "Transparent parts shown on white"},
        {"pattern.png", ""},
        {"pattern-transparent.gif", "Transparent parts shown on white"},
        {"pattern.jpg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // DOTSMITH_TEST_DATA is the path prefix the fixture name is joined to. One form loads
        // every file in turn, so the note must also be cleared for opaque pictures.
        form.Files().LoadPicture(QString(DOTSMITH_TEST_DATA "/formats/") + c.fixture);
        EXPECT_EQ(form.statusBar()->currentMessage(), c.note);
    }
}

}  // namespace
}  // namespace dotsmith::ui
