#include "common/PictureDialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include "common/BitmapImage.h"
#include "formats/PictureFile.h"
#include "formats/PictureFormats.h"

namespace dotsmith::ui {

namespace {

constexpr int kPreviewSize = 160;

void ShowPreviewOf(QLabel* preview, const QString& path) {
    preview->clear();
    preview->setText(QObject::tr("(no preview)"));
    if (!QFileInfo(path).isFile()) return;
    try {
        const Bitmap picture = LoadPictureFile(path.toStdString());
        const QImage image = ImageView(picture).scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio,
                                                       Qt::SmoothTransformation);
        preview->setPixmap(QPixmap::fromImage(image));
    } catch (const std::exception&) {
        // Not a picture we read: the pane says so and the dialog goes on.
    }
}

}  // namespace

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The dialog reads the patterns from the parentheses, so a description
        // that already shows them in its own way drops them.
        if (const int open = description.lastIndexOf(" ("); open > 0) description.truncate(open);
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters << QString("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

QStringList OpenDialogFilters() { return NameFilters(BuildFilter()); }

void AddPicturePreview(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* layout = qobject_cast<QGridLayout*>(dialog.layout());
    if (!layout) return;
    auto* preview = new QLabel(QObject::tr("(no preview)"));
    preview->setObjectName("PicturePreview");
    preview->setAlignment(Qt::AlignCenter);
    preview->setFixedSize(kPreviewSize + 8, kPreviewSize + 8);
    preview->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(preview, 0, layout->columnCount(), layout->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { ShowPreviewOf(preview, path); });
}

}  // namespace dotsmith::ui
