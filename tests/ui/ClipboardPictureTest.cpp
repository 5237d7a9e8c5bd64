// The clipboard as other programs use it: encoded pictures and copied files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "ModalDriver.h"
#include "WindowInput.h"
#include "app/MainForm.h"
#include "app/commands/ImageCommands.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {
namespace {

using testing::Same;

// Every pixel differs from its neighbours.
Bitmap Pattern(int w, int h) {
    // Each channel comes from a different mix of x and y, so a shift or flip of the picture
    // changes pixels that the comparison sees.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x * 9, y * 7, (x ^ y) * 5));
    return b;
}

QByteArray FileBytes(const QString& path) {
    // Reads the whole file. A failed open is reported as a test failure, and readAll then returns
    // empty bytes.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(ClipboardPicture, CopyOffersThePaintingAsPngAndAsAnImage) {
    TMainForm form;
    form.Painting().SetPicture(Pattern(61, 43));
    testing::Trigger(form, "EditCopy");
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Copy must offer the encoded PNG under image/png and also set the clipboard image. Both must
    // decode back to the painting.
    EXPECT_TRUE(data->formats().contains("image/png"));
    const QByteArray png = data->data("image/png");
    // The PNG signature is checked before decoding.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_TRUE(Same(BitmapFromImage(QImage::fromData(png, "PNG")), form.Painting().Picture()));
    EXPECT_TRUE(Same(BitmapFromImage(QApplication::clipboard()->image()), form.Painting().Picture()));
}

// Each way another program offers a picture pastes as a copied bitmap does.
TEST(ClipboardPicture, PasteTakesEncodedPicturesAndCopiedPictureFiles) {
    // The same picture is written once as PNG and once as JPEG. The expected result loads each
    // file back, so any JPEG loss is on both sides of the comparison.
    const QTemporaryDir dir;
    const Bitmap picture = Pattern(70, 50);
    const QString png = dir.filePath("copied.png"), jpeg = dir.filePath("copied.jpg");
    SavePictureFile(png.toStdString(), picture);
    SavePictureFile(jpeg.toStdString(), picture);
    struct Case {
        const char* name;
        QString file;
        std::function<void(QMimeData&)> offer;
    };
    // The third case offers a URL list whose first entry is not a local file. Paste must pass over
    // it and load the local JPEG.
    const std::vector<Case> cases = {
        {"image/png", png, [&](QMimeData& d) { d.setData("image/png", FileBytes(png)); }},
        {"image/jpeg", jpeg, [&](QMimeData& d) { d.setData("image/jpeg", FileBytes(jpeg)); }},
        {"file URL", jpeg, [&](QMimeData& d) { d.setUrls({QUrl("https://example.org/x.png"), QUrl::fromLocalFile(jpeg)}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm form;
        // setMimeData takes ownership of data, so it is not deleted here.
        auto* data = new QMimeData;
        c.offer(*data);
        QApplication::clipboard()->setMimeData(data);
        // The expected painting comes from pasting the loaded file at the origin of a separate
        // copy of the form's starting picture.
        TkryDrawImage expected;
        expected.SetPicture(form.Painting().Picture());
        PasteAtOrigin(expected, LoadPictureFile(c.file.toStdString()));
        QString refusal;
        // Captures the text of any message box. Empty text means paste showed no refusal.
        testing::AnswerMessageBox(QMessageBox::Ok, &refusal);  // none is expected
        testing::Trigger(form, "EditPaste");
        EXPECT_EQ(refusal.toStdString(), "");
        EXPECT_TRUE(Same(form.Painting().Picture(), expected.Picture()));
        // A successful paste records an undo step.
        EXPECT_TRUE(form.Owner().Document().Steps().CanUndo());
    }
}

TEST(ClipboardPicture, NothingToPasteLeavesThePaintingAndADamagedPictureIsRefused) {
    TMainForm form;
    form.Painting().SetPicture(Pattern(30, 20));
    const Bitmap before = form.Painting().Picture();
    // Only a web URL and text, with nothing pictorial. Paste must leave the painting as it was
    // without throwing.
    auto* web = new QMimeData;
    web->setUrls({QUrl("https://example.org/x.png")});
    web->setText("words");
    QApplication::clipboard()->setMimeData(web);
    form.Image().EditPasteClick();
    EXPECT_TRUE(Same(form.Painting().Picture(), before));

    auto* damaged = new QMimeData;
    // A truncated PNG stream. Paste must throw Error, keep the painting and record no undo step.
    damaged->setData("image/png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    QApplication::clipboard()->setMimeData(damaged);
    EXPECT_THROW(form.Image().EditPasteClick(), Error);
    EXPECT_TRUE(Same(form.Painting().Picture(), before));
    EXPECT_FALSE(form.Owner().Document().Steps().CanUndo());
}

}  // namespace
}  // namespace dotsmith::ui
