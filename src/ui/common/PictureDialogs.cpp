#include "common/PictureDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>

#include "common/BitmapImage.h"
#include "common/DialogButtons.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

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

// Where a format's last settings are remembered, by its first extension.
QString SettingsKey(const PictureWriter& writer, const char* setting) {
    return QString("saveSettings/%1/%2").arg(QString::fromUtf8(writer.extensions.front()), setting);
}

SaveOptions RememberedOptions(const PictureWriter& writer) {
    const QSettings settings;
    return {.quality = settings.value(SettingsKey(writer, "quality"), writer.defaultQuality).toInt(),
            .lossless = writer.takesLossless && settings.value(SettingsKey(writer, "lossless"), false).toBool()};
}

bool IsRemembered(const PictureWriter& writer) { return QSettings().contains(SettingsKey(writer, "quality")); }

void Remember(const PictureWriter& writer, const SaveOptions& options) {
    QSettings settings;
    settings.setValue(SettingsKey(writer, "quality"), options.quality.value_or(writer.defaultQuality));
    if (writer.takesLossless) settings.setValue(SettingsKey(writer, "lossless"), options.lossless);
}

// The quality dialog, filled in with options; false when cancelled.
bool AskQuality(QWidget* parent, const PictureWriter& writer, SaveOptions& options) {
    QDialog dialog(parent);
    dialog.setObjectName("SaveQualityDialog");
    dialog.setWindowTitle(QObject::tr("Save as %1").arg(QString::fromUtf8(writer.description)));
    auto* layout = new QFormLayout(&dialog);
    auto* quality = new QSpinBox;
    quality->setObjectName("Quality");
    quality->setRange(kLowestQuality, kHighestQuality);
    quality->setValue(options.quality.value_or(writer.defaultQuality));
    layout->addRow(QObject::tr("&Quality (%1 to %2):").arg(kLowestQuality).arg(kHighestQuality), quality);
    QCheckBox* lossless = nullptr;
    if (writer.takesLossless) {
        lossless = new QCheckBox(QObject::tr("&Lossless: every pixel kept exactly"));
        lossless->setObjectName("Lossless");
        QObject::connect(lossless, &QCheckBox::toggled, quality, &QSpinBox::setDisabled);
        lossless->setChecked(options.lossless);
        layout->addRow(lossless);
    }
    layout->addRow(DialogButtons(&dialog, QObject::tr("&OK"), "BtnOK", "BtnCancel"));
    if (dialog.exec() != QDialog::Accepted) return false;
    options.quality = quality->value();
    options.lossless = lossless && lossless->isChecked();
    return true;
}

}  // namespace

std::optional<SaveOptions> ChooseSaveOptions(QWidget* parent, const PictureWriter& writer, bool ask) {
    if (!writer.TakesQuality()) return SaveOptions{};
    SaveOptions options = RememberedOptions(writer);
    if (ask || !IsRemembered(writer)) {
        if (!AskQuality(parent, writer, options)) return std::nullopt;
        Remember(writer, options);
    }
    return options;
}

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The dialog reads the patterns from the parentheses, so a description
        // that already shows them in its own way drops them.
        if (const int open = description.lastIndexOf(" ("); open > 0) description.truncate(open);
        QString patterns = parts[i + 1];
        patterns.replace("; ", " ").replace(';', ' ');
        filters << QString("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

QStringList OpenDialogFilters() { return NameFilters(BuildFilter()); }

QStringList SaveDialogFilters() { return NameFilters(BuildSaveFilter()); }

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
