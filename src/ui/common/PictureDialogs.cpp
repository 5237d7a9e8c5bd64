#include "common/PictureDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
#include <cstdint>

#include "common/BitmapImage.h"
#include "common/DialogButtons.h"
#include "common/LatestJob.h"
#include "formats/registry/PictureFile.h"
#include "formats/registry/PictureFormats.h"

namespace dotsmith::ui {

namespace {

constexpr int kPreviewSize = 160;
constexpr int kSizeColumn = 1;  // of the file dialogs' detail view
// Larger pictures take seconds to decode and hundreds of megabytes to hold:
// too much for a glance while highlighting files.
constexpr int64_t kMostPreviewedPixels = 16'000'000;

// A preview made away from the window's thread: a picture, or a text where
// there is none to show.
struct Preview {
    QImage image;
    QString text;
};

Preview MakePreview(const QString& path) {
    const Preview none{{}, QObject::tr("(no preview)")};
    if (!QFileInfo(path).isFile()) return none;
    try {
        const PictureSize size = ReadPictureHeader(path.toStdString()).size;
        if (int64_t(size.width) * size.height > kMostPreviewedPixels) {
            return {{}, QObject::tr("%1 x %2\npreview not shown for pictures over %3 megapixels")
                            .arg(size.width)
                            .arg(size.height)
                            .arg(kMostPreviewedPixels / 1'000'000)};
        }
        const Bitmap picture = LoadPictureFile(path.toStdString());
        return {ImageView(picture).scaled(kPreviewSize, kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                {}};
    } catch (const std::exception&) {
        return none;  // not a picture we read, or no memory for it: the dialog goes on
    }
}

void ShowPreview(QLabel& pane, const Preview& preview) {
    if (preview.image.isNull()) {
        pane.setText(preview.text);
    } else {
        pane.setPixmap(QPixmap::fromImage(preview.image));
    }
}

// The preview of the newest highlight only: one still being made when
// another file is highlighted is never shown.
void PreviewOnHighlight(QFileDialog& dialog, QLabel& pane) {
    auto* job = new LatestJob(&pane);
    QObject::connect(&dialog, &QFileDialog::currentChanged, &pane, [&pane, job](const QString& path) {
        pane.clear();
        job->Request([&pane, path]() -> LatestJob::Deliver {
            return [&pane, preview = MakePreview(path)] { ShowPreview(pane, preview); };
        });
    });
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

// A window manager cuts a caption short where the window is narrower than
// it: room for the caption in the bold face of title bars, beside the
// frame's icon, its three buttons and the spaces between them, each about as
// wide as the bar is high.
void WidenToCaption(QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const int buttons = 6 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int caption = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + buttons;
    window.setMinimumWidth(std::max(window.minimumSizeHint().width(), caption));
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
    WidenToCaption(dialog);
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
    preview->setWordWrap(true);
    // The sizes of large files ("1.50 GiB") are wider than the column's first width.
    if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
        details->header()->setSectionResizeMode(kSizeColumn, QHeaderView::ResizeToContents);
    }
    layout->addWidget(preview, 0, layout->columnCount(), layout->rowCount(), 1);
    PreviewOnHighlight(dialog, *preview);
}

}  // namespace dotsmith::ui
