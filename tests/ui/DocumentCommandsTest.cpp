/*
 * Tests the main form's file commands (New, Save, Save As, Load and dropped files) and the
 * new-painting dialog. Every dialog is answered by a handler queued through WhenModalAppears
 * before the command runs. The DocumentCommands fixture owns a temporary folder and a form.
 * WritePicture makes small PNG-filled files under any name, Modify marks the painting changed, and
 * AnswerFileDialog and AnswerQualityDialog fill in the save dialogs. The tests check the document
 * name, the modified mark, the window title and the bytes written, including each format's leading
 * signature.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrl>

#include "ModalDriver.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/NewBmpDlg.h"
#include "formats/registry/FileIO.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::AnswerMessageBox;
using testing::WhenModalAppears;

class DocumentCommands : public ::testing::Test {
protected:
    // Every test relies on the temporary folder existing.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString PathOf(const QString& name) const { return folder.filePath(name); }

    // A small picture file with the given name. It holds PNG data, which is
    // recognised by content whatever the name says.
    QString WritePicture(const QString& name, int w = 4, int h = 3) const {
        Bitmap picture(w, h);
        // Pixel (0,0) is red, so the picture is not plain white.
        picture.SetPixel(0, 0, RGB(200, 0, 0));
        const QString path = PathOf(name);
        // The PNG is written under a fixed name and then copied, so the target's extension never
        // picks the format. The target is removed first because QFile::copy does not overwrite.
        SavePictureFile(PathOf("source.png").toStdString(), picture);
        QFile::remove(path);
        QFile::copy(PathOf("source.png"), path);
        return path;
    }

    void Modify() {
        // Paints (1,1) black, the pixel tests read back after saving, and calls UpdateProg.
        form.Painting().Picture().SetPixel(1, 1, kBlack);
        form.UpdateProg();
    }

    // Answers the next file dialog: cancels it, or picks a file (and a filter).
    static void AnswerFileDialog(const QString& file, int filter = 0, bool* seen = nullptr) {
        WhenModalAppears([=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return;
            if (seen) *seen = true;
            // An empty file name cancels the dialog.
            if (file.isEmpty()) return dialog->reject();
            // nameFilters().value gives an empty string for an index out of range.
            dialog->selectNameFilter(dialog->nameFilters().value(filter));
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Sets the quality dialog, once it comes after any other, and presses OK.
    static void AnswerQualityDialog(int quality, bool lossless, bool* seen = nullptr) {
        WhenModalAppears([=](QWidget* w) {
            // Any other modal is skipped, and the handler queues itself again so it keeps waiting
            // for the quality dialog.
            if (w->objectName() != "SaveQualityDialog") return AnswerQualityDialog(quality, lossless, seen);
            if (seen) *seen = true;
            w->findChild<QSpinBox*>("Quality")->setValue(quality);
            // The lossless box may be absent.
            if (auto* box = w->findChild<QCheckBox*>("Lossless")) box->setChecked(lossless);
            w->findChild<QPushButton*>("BtnOK")->click();
        });
    }

    QTemporaryDir folder;
    TMainForm form;
};

TEST_F(DocumentCommands, SaveOfANewPaintingRunsSaveAsAndItsCancelKeepsTheMark) {
    Modify();
    bool sawDialog = false;
    // Cancels the Save As that Save opens for a painting that has no file yet.
    AnswerFileDialog("", 0, &sawDialog);
    form.Files().FileSaveClick();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(form.Painting().Picture().Modified());
    // Status field 0 shows the mark.
    EXPECT_EQ(form.StatusText(0), "[Modified]");
    EXPECT_EQ(form.DocumentName(), "New Painting");
}

// A name without an extension we write takes the chosen entry's; one typed
// with an extension we write is written in that format, whatever the entry.
TEST_F(DocumentCommands, SaveAsWritesTheTypedExtensionsFormatElseTheChosenEntrys) {
    struct Case {
        QString typed;
        int entry;
        QString written;
        const char* magic;
    };
    // odd.xyz has an extension that is not written, so entry 0 (BMP) replaces it. shout.GIF keeps
    // its upper-case extension and is written as GIF even though entry 2 is PNG. Only t1.jpg asks
    // for a quality.
    const Case cases[] = {
        {"plain", 0, "plain.bmp", "BM"},
        {"odd.xyz", 0, "odd.bmp", "BM"},
        {"picture.png", 0, "picture.png", "\x89PNG"},
        {"t1.jpg", 0, "t1.jpg", "\xFF\xD8"},
        {"shout.GIF", 2, "shout.GIF", "GIF8"},
    };
    for (const Case& c : cases) {
        Modify();
        AnswerFileDialog(PathOf(c.typed), c.entry);
        bool askedQuality = false;
        // The quality handler is queued only for the .jpg case, so askedQuality stays false for
        // the others.
        if (c.typed.endsWith(".jpg")) AnswerQualityDialog(80, false, &askedQuality);
        form.Files().FileSaveAsClick();
        EXPECT_EQ(form.DocumentName(), PathOf(c.written)) << c.typed.toStdString();
        EXPECT_EQ(askedQuality, c.typed.endsWith(".jpg")) << c.typed.toStdString();
        EXPECT_FALSE(form.Painting().Picture().Modified());
        const auto bytes = ReadFileBytes(PathOf(c.written).toStdString());
        const std::string magic = c.magic;
        // The leading bytes are compared with the format's signature.
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(magic.size())), magic) << c.typed.toStdString();
        const Colour drawn = LoadPictureFile(PathOf(c.written).toStdString()).Pixel(1, 1);
        // Pixel (1,1) was painted black. Lossless formats must give red 0, while JPEG at quality
        // 80 may reach 24.
        EXPECT_LE(RedOf(drawn), askedQuality ? 24 : 0);  // JPEG is near
        EXPECT_EQ(form.windowTitle(), "Dotsmith :: " + c.written);
    }
    // odd.xyz itself must never be written.
    EXPECT_FALSE(QFile::exists(PathOf("odd.xyz")));
}

// The dialog opens on the painting's own format, the first entry for a new one.
TEST_F(DocumentCommands, SaveAsPreselectsThePaintingsOwnFormat) {
    // Returns the index of the filter the Save As dialog preselects, cancelling the dialog.
    const auto selectedEntry = [&] {
        QString selected;
        QStringList filters;
        WhenModalAppears([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog) return;
            selected = dialog->selectedNameFilter();
            filters = dialog->nameFilters();
            dialog->reject();
        });
        form.Files().FileSaveAsClick();
        return filters.indexOf(selected);
    };
    EXPECT_EQ(selectedEntry(), 0);
    form.Files().LoadPicture(WritePicture("photo.tif"));
    // A .tif painting opens on entry 6, TIFF. A .pcx one, which is not in the list, falls back to
    // entry 0.
    EXPECT_EQ(selectedEntry(), 6);
    form.Files().LoadPicture(WritePicture("photo.pcx"));
    EXPECT_EQ(selectedEntry(), 0);
}

// A painting whose folder has gone is saved through Save As, not into nowhere.
TEST_F(DocumentCommands, SaveOfAPaintingWhoseFolderIsGoneRunsSaveAs) {
    QDir(folder.path()).mkdir("gone");
    form.Files().LoadPicture(WritePicture("gone/picture.png"));
    // The folder is removed after loading, so the painting's path points into a folder that no
    // longer exists.
    QDir(PathOf("gone")).removeRecursively();
    Modify();
    bool sawDialog = false;
    AnswerFileDialog(PathOf("kept.png"), 0, &sawDialog);
    form.Files().FileSaveClick();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(form.DocumentName(), PathOf("kept.png"));
    EXPECT_FALSE(form.Painting().Picture().Modified());
}

TEST_F(DocumentCommands, SaveOfAnExtensionWeDoNotWriteRunsSaveAs) {
    // photo.tga loads because its content is PNG, but .tga is not among the written formats, so
    // Save must leave the file untouched.
    form.Files().LoadPicture(WritePicture("photo.tga"));
    const auto before = ReadFileBytes(PathOf("photo.tga").toStdString());
    Modify();
    bool sawDialog = false;
    AnswerFileDialog("", 0, &sawDialog);
    form.Files().FileSaveClick();
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(form.Painting().Picture().Modified());
    EXPECT_EQ(ReadFileBytes(PathOf("photo.tga").toStdString()), before);
}

TEST_F(DocumentCommands, SaveOfAJpgWritesJpegAtTheQualityAskedTheFirstTime) {
    form.Files().LoadPicture(WritePicture("photo.jpg", 32, 24));
    const std::string path = PathOf("photo.jpg").toStdString();
    Modify();
    bool asked = false;
    // The quality dialog is expected only on the first save of this JPEG.
    AnswerQualityDialog(70, false, &asked);
    form.Files().FileSaveClick();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.DocumentName(), PathOf("photo.jpg"));
    const auto jpeg = ReadFileBytes(path);
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);

    // Asked no more: the next save writes at the quality given the first time.
    Modify();
    form.Files().FileSaveClick();
    EXPECT_FALSE(form.Painting().Picture().Modified());
    // A reference file written directly at quality 70 must match the second save byte for byte,
    // which shows the first answer was reused.
    SavePictureFile(PathOf("at-70.jpg").toStdString(), form.Painting().Picture(), SaveOptions{.quality = 70});
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(PathOf("at-70.jpg").toStdString()));
}

TEST_F(DocumentCommands, SaveAsOffersTheNewFormatsAfterTheFirstThree) {
    Modify();
    QStringList filters;
    WhenModalAppears([&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return;
        filters = dialog->nameFilters();
        // Entry 4 is WebP. The typed name has no extension, so .webp is added, and the lossless
        // tick gives a VP8L stream.
        dialog->selectNameFilter(filters.value(4));
        dialog->selectFile(PathOf("picture"));
        static_cast<QDialog*>(dialog)->accept();
    });
    AnswerQualityDialog(50, true);
    form.Files().FileSaveAsClick();
    EXPECT_EQ(filters, QStringList({"Bitmap Files (*.bmp)", "CompuServe Image (*.gif)",
                                    "Portable Network Graphic Image (*.png)", "JPEG Image (*.jpg *.jpeg *.jpe *.jfif)",
                                    "WebP Image (*.webp)", "AVIF Image (*.avif)", "TIFF Image (*.tif *.tiff)"}));
    EXPECT_EQ(form.DocumentName(), PathOf("picture.webp"));
    EXPECT_FALSE(form.Painting().Picture().Modified());
    const auto webp = ReadFileBytes(PathOf("picture.webp").toStdString());
    ASSERT_GE(webp.size(), 16u);
    EXPECT_EQ(std::string(webp.begin(), webp.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(webp.begin() + 8, webp.begin() + 16), "WEBPVP8L");  // lossless
}

TEST_F(DocumentCommands, SaveOfAnUpperCaseBmpWritesBmp) {
    form.Files().LoadPicture(WritePicture("PIC.BMP"));
    Modify();
    // No handler is queued: an upper-case .BMP must be saved directly, without any dialog.
    form.Files().FileSaveClick();
    EXPECT_FALSE(form.Painting().Picture().Modified());
    // The mark is cleared from status field 0.
    EXPECT_EQ(form.StatusText(0), "");
    EXPECT_EQ(LoadPictureFile(PathOf("PIC.BMP").toStdString()).Pixel(1, 1), kBlack);
}

TEST_F(DocumentCommands, FailedSaveShowsTheProblemAndKeepsTheMark) {
    const QString path = WritePicture("pic.bmp");
    form.Files().LoadPicture(path);
    QFile::remove(path);
    QDir().mkpath(path + "/in-the-way");  // a folder where the file was: nothing can replace it
    Modify();
    QString message;
    // The error box is captured, and its text must name the file.
    AnswerMessageBox(QMessageBox::Ok, &message);
    form.Files().FileSaveClick();
    EXPECT_TRUE(message.contains("pic.bmp")) << message.toStdString();
    EXPECT_TRUE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.DocumentName(), path);
}

TEST_F(DocumentCommands, LoadErrorKeepsPaintingNameAndMark) {
    Modify();
    QFile bad(PathOf("broken.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file starts with the BMP signature but holds nothing usable, so loading throws.
    bad.write("BM not really a picture");
    bad.close();
    EXPECT_THROW(form.Files().LoadPicture(PathOf("broken.bmp")), std::exception);
    EXPECT_EQ(form.DocumentName(), "New Painting");
    EXPECT_TRUE(form.Painting().Picture().Modified());
    // 250 is the width of the form's starting painting, which is left unchanged.
    EXPECT_EQ(form.Painting().Width(), 250);
}

TEST_F(DocumentCommands, DropLoadsTheFirstFileAfterTheSaveQuestion) {
    Modify();
    const QString first = WritePicture("first.bmp", 7, 5);
    const QString second = WritePicture("second.bmp", 9, 9);
    QString question;
    AnswerMessageBox(QMessageBox::No, &question);
    // Three URLs, one of them repeated. After No is answered to the save question for the modified
    // painting, only the first file is loaded.
    form.Files().DropFiles({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(second)});
    EXPECT_EQ(question, "Save changes to New Painting?");
    EXPECT_EQ(form.DocumentName(), first);
    EXPECT_EQ(form.Painting().Width(), 7);
    EXPECT_FALSE(form.Painting().Picture().Modified());
}

TEST_F(DocumentCommands, DropCancelledAtTheQuestionChangesNothing) {
    Modify();
    // Cancel at the save question stops the drop.
    AnswerMessageBox(QMessageBox::Cancel);
    form.Files().DropFiles({QUrl::fromLocalFile(WritePicture("first.bmp", 7, 5))});
    EXPECT_EQ(form.DocumentName(), "New Painting");
    EXPECT_EQ(form.Painting().Width(), 250);
}

// Fills the new-painting dialog when it shows and presses OK.
void AnswerNewPainting(const QString& width, const QString& height) {
    // Width and height are typed as text, so invalid strings can be tried.
    WhenModalAppears([=](QWidget* w) {
        auto* dialog = qobject_cast<TNewBmpDlg*>(w);
        if (!dialog) return;
        dialog->EdWidth()->setText(width);
        dialog->EdHeight()->setText(height);
        dialog->accept();
    });
}

TEST_F(DocumentCommands, NewMakesAWhitePaintingOfTheTypedSize) {
    // Pen and foreground differ on purpose. After New the pen takes the foreground colour; after a
    // cancelled New it keeps its own.
    form.Painting().Canvas().SetPenColor(RGB(9, 9, 9));
    form.SetForegroundColour(RGB(1, 2, 3));
    AnswerNewPainting("100", "50");
    form.Files().FileNewClick();
    EXPECT_EQ(form.Painting().Width(), 100);
    EXPECT_EQ(form.Painting().Height(), 50);
    EXPECT_EQ(form.Painting().Picture().Pixel(99, 49), kWhite);
    EXPECT_EQ(form.DocumentName(), "New Painting");
    EXPECT_FALSE(form.Painting().Picture().Modified());
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, RGB(1, 2, 3));  // drawing state restored
}

TEST_F(DocumentCommands, NewWithASizeWeCannotMakeSaysSoAndChangesNothing) {
    // Zero, a negative, a too-large size, non-numeric text and a very long number must each be
    // refused with a message, leaving the 250-pixel width.
    const std::pair<const char*, const char*> sizes[] = {{"0", "50"}, {"100", "-3"}, {"100000", "100000"}, {"ten", "5"},
                                                              {"4611686018427388004", "4"}};
    for (auto [w, h] : sizes) {
        AnswerNewPainting(w, h);
        QString message;
        AnswerMessageBox(QMessageBox::Ok, &message);
        form.Files().FileNewClick();
        EXPECT_FALSE(message.isEmpty()) << w << " x " << h;
        EXPECT_EQ(form.Painting().Width(), 250);
    }
}

TEST_F(DocumentCommands, NewCancelledInItsDialogKeepsTheDrawingState) {
    form.Painting().Canvas().SetPenColor(RGB(9, 9, 9));
    form.SetForegroundColour(RGB(1, 2, 3));
    WhenModalAppears([](QWidget* w) {
        if (auto* dialog = qobject_cast<TNewBmpDlg*>(w)) dialog->reject();
    });
    form.Files().FileNewClick();
    EXPECT_EQ(form.Painting().Canvas().GetPen().color, RGB(9, 9, 9));
}

// Cancel at the save question must not leave the new-painting dialog open.
TEST_F(DocumentCommands, NewCancelledAtTheQuestionLeavesTheDialogClosed) {
    Modify();
    AnswerMessageBox(QMessageBox::Cancel);
    form.Files().FileNewClick();
    EXPECT_FALSE(form.Files().NewBmpDlg().isVisible());
    EXPECT_TRUE(form.Painting().Picture().Modified());
}

TEST(NewPaintingDialog, UnitsConvertBothEditsInTheUsersLocale) {
    // The German locale uses a comma as the decimal separator. The default locale is reset to C at
    // the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TNewBmpDlg dialog;
    auto* widthUnit = dialog.findChild<QComboBox*>("CmbMeasure01");
    auto* heightUnit = dialog.findChild<QComboBox*>("CmbMeasure02");
    // Prefills 250 x 456 pixels. In the second unit, 456 shows as 4,75 and 250 as 2,6042, both
    // matching 96 pixels per unit (456 / 96 = 4.75, 250 / 96 = 2.60416...) rounded to four
    // decimals.
    dialog.Size().Prefill(250, 456);
    heightUnit->setCurrentIndex(1);  // changing only the height's unit switches both
    EXPECT_EQ(widthUnit->currentIndex(), 1);
    EXPECT_EQ(dialog.EdWidth()->text(), "2,6042");
    EXPECT_EQ(dialog.EdHeight()->text(), "4,75");
    // The pixel width stays exactly 250 even though the edit shows a rounded value.
    EXPECT_EQ(dialog.Size().WidthPixels(), 250);
    widthUnit->setCurrentIndex(0);
    // Switching back to pixels restores the original text.
    EXPECT_EQ(dialog.EdWidth()->text(), "250");
    EXPECT_EQ(dialog.EdHeight()->text(), "456");
    QLocale::setDefault(QLocale::c());
}

TEST(NewPaintingDialog, ABadNumberStopsTheUnitChangeBeforeTheUnitChanges) {
    TNewBmpDlg dialog;
    dialog.EdWidth()->setText("abc");
    dialog.EdHeight()->setText("10");
    QString message;
    AnswerMessageBox(QMessageBox::Ok, &message);
    // "abc" in the width stops the unit switch. The message quotes it, the unit stays px, and the
    // height edit is left as typed.
    dialog.findChild<QComboBox*>("CmbMeasure01")->setCurrentIndex(1);
    EXPECT_EQ(message, "'abc' is not a valid integer value");
    EXPECT_EQ(dialog.Size().Unit(), "px");
    EXPECT_EQ(dialog.EdHeight()->text(), "10");
    EXPECT_EQ(dialog.findChild<QComboBox*>("CmbMeasure02")->currentIndex(), 1);  // already in step
}

}  // namespace
}  // namespace dotsmith::ui
