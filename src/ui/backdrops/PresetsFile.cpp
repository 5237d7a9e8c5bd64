/*
 * Works out where backdrop presets are read from and saved to. It checks three places in turn: the
 * current directory, the user's application data folder, and ../share/dotsmith beside the
 * executable.
 */
#include "backdrops/PresetsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "backdrops/BackdropPresets.h"

namespace dotsmith::ui {

namespace {

QString FileName() { return QString::fromUtf8(kPresetsFileName.data(), qsizetype(kPresetsFileName.size())); }

}  // namespace

QString InstalledPresetsFile() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("../share/dotsmith/" + FileName());
}

PresetsPlace FindPresetsFile(const QString& installed) {
    const QString startFolder = FileName();
    const QString user = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(FileName());
    if (QFileInfo::exists(startFolder)) return {startFolder, startFolder};
    if (QFileInfo::exists(user)) return {user, user};
    if (QFileInfo::exists(installed)) return {installed, user};
    // No file anywhere means nothing is read, and the first save creates the file in the current
    // directory.
    return {{}, startFolder};
}

}  // namespace dotsmith::ui
