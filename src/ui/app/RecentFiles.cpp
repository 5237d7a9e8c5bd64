/*
 * Keeps the recent-files list and the last dialog folder in QSettings under the application's
 * default settings, and mirrors the list in a menu. Every change to the list goes through Store,
 * which writes the list and rebuilds the menu, so the menu never lags the stored list.
 */
#include "app/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace dotsmith::ui {

namespace {
constexpr const char* kFilesKey = "recentFiles";
constexpr const char* kFolderKey = "lastFolder";
}  // namespace

RecentFiles::RecentFiles(QMenu* menu, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), menu_(menu), open_(std::move(open)) {
    FillMenu();
}

QStringList RecentFiles::Files() const { return QSettings().value(kFilesKey).toStringList(); }

void RecentFiles::Add(const QString& path) {
    // Stored as an absolute path, so the same file reached by different relative paths is one
    // entry.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList files = Files();
    files.removeAll(absolute);
    files.prepend(absolute);
    // Moving the path to the front and then cutting to kMaxFiles drops the oldest entry once an
    // eleventh file is added.
    Store(files.mid(0, kMaxFiles));
    SetLastFolder(QFileInfo(absolute).absolutePath());
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    // Compared exactly as given, so path must have the stored absolute form to match.
    files.removeAll(path);
    Store(files);
}

// Falls back to the process's current directory before any folder has been stored.
QString RecentFiles::LastFolder() { return QSettings().value(kFolderKey, QDir::currentPath()).toString(); }

void RecentFiles::SetLastFolder(const QString& folder) { QSettings().setValue(kFolderKey, folder); }

void RecentFiles::Store(const QStringList& files) {
    QSettings().setValue(kFilesKey, files);
    FillMenu();
}

void RecentFiles::FillMenu() {
    // Clearing first keeps entries from piling up across rebuilds.
    menu_->clear();
    const QStringList files = Files();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // The mnemonic is (i + 1) % 10, so entries one to nine get &1 to &9 and the tenth gets &0.
        QAction* action = menu_->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(QFileInfo(path).fileName()));
        action->setStatusTip(path);
        action->setData(path);
        // The path is captured by value, so the slot still opens that file after the list changes.
        connect(action, &QAction::triggered, this, [this, path] { open_(path); });
    }
    // The submenu is disabled while the list is empty.
    menu_->setEnabled(!files.isEmpty());
}

}  // namespace dotsmith::ui
