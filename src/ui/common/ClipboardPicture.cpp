/*
 * Moves pictures between Bitmaps and the system clipboard. Putting wraps a pixel copy in a mime
 * object that also offers image/png and encodes it on first request. Taking tries the decoded
 * image first, then PNG or JPEG bytes, then local file URLs. Bytes and files are read through the
 * program's own loader.
 */
#include "common/ClipboardPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryFile>
#include <QUrl>

#include "common/BitmapImage.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {

namespace {

const QString kPngType = QStringLiteral("image/png");

// An image on the clipboard that also answers for image/png.
class PictureMimeData : public QMimeData {
public:
    explicit PictureMimeData(const QImage& image) { setImageData(image); }

    QStringList formats() const override {
        QStringList types = QMimeData::formats();
        if (!types.contains(kPngType)) types.append(kPngType);
        return types;
    }
    bool hasFormat(const QString& type) const override { return type == kPngType || QMimeData::hasFormat(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType wanted) const override {
        if (type != kPngType) return QMimeData::retrieveData(type, wanted);
        // Only image/png is served here. It is encoded on the first request and cached in png_,
        // which is mutable because retrieveData is const.
        if (png_.isEmpty()) {
            QBuffer buffer(&png_);
            buffer.open(QIODevice::WriteOnly);
            qvariant_cast<QImage>(imageData()).save(&buffer, "PNG");
        }
        return png_;
    }

private:
    mutable QByteArray png_;
};

// Encoded bytes are read by the same readers as a loaded file, through a
// file named with the extension of their type.
Bitmap DecodedPicture(const QByteArray& bytes, const QString& extension) {
    // QTemporaryFile replaces the XXXXXX with a unique part and removes the file when it goes out
    // of scope, after LoadPictureFile has read it.
    QTemporaryFile file(QDir::tempPath() + "/dotsmith-clipboard-XXXXXX." + extension);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        throw Error("The picture on the clipboard could not be set aside for reading.");
    }
    return LoadPictureFile(file.fileName().toStdString());
}

std::optional<Bitmap> FirstLocalPicture(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // Only the first local file URL is tried; remote URLs are skipped.
        if (url.isLocalFile()) return LoadPictureFile(url.toLocalFile().toStdString());
    }
    return std::nullopt;
}

}  // namespace

void PutPictureOnClipboard(const Bitmap& picture) {
    // ImageView shares the bitmap's memory, so copy() detaches the image from it before it goes to
    // the clipboard, which takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(new PictureMimeData(ImageView(picture).copy()));
}

std::optional<Bitmap> PictureOnClipboard() {
    const QImage image = QApplication::clipboard()->image();
    if (!image.isNull()) return BitmapFromImage(image);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return std::nullopt;
    if (data->hasFormat(kPngType)) return DecodedPicture(data->data(kPngType), "png");
    if (data->hasFormat("image/jpeg")) return DecodedPicture(data->data("image/jpeg"), "jpg");
    if (data->hasUrls()) return FirstLocalPicture(data->urls());
    return std::nullopt;
}

}  // namespace dotsmith::ui
