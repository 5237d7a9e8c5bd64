#include "app/RecoveryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include "formats/registry/FileIO.h"
#include "common/BitmapImage.h"

namespace dotsmith::ui {

namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kDamagedFolder = "damaged";

// A lock that only a running process holds: never considered stale by age,
// only when the process that took it is gone.
std::unique_ptr<QLockFile> TryLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + "/" + kLockName);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

// A null image when the picture cannot be read after all; restoring it then says why.
QImage Thumbnail(const QString& file) {
    try {
        FileSource source(file.toStdString());
        const RecoveryCopy copy = ReadRecoveryFile(source);
        return ImageView(copy.picture)
            .scaled(RecoveryStore::kThumbnailSize, RecoveryStore::kThumbnailSize, Qt::KeepAspectRatio,
                    Qt::SmoothTransformation);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

RecoveryStore::RecoveryStore(QString root) : root_(std::move(root)) {}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::DefaultRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/recovery";
}

bool RecoveryStore::Open(QString* why) {
    if (lock_) return true;
    const QString folder = QString("%1/%2-%3")
                               .arg(root_)
                               .arg(QCoreApplication::applicationPid())
                               .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    // Another instance starting at this moment may take the folder for one
    // left empty and remove it between the two steps: then make it again.
    for (int attempt = 0; attempt < 3 && !lock_; ++attempt) {
        if (QDir().mkpath(folder)) lock_ = TryLock(folder);
    }
    if (!lock_) {
        QDir(folder).removeRecursively();
        *why = QString("cannot write in %1").arg(QDir::toNativeSeparators(root_));
        return false;
    }
    folder_ = folder;
    return true;
}

QString RecoveryStore::CopyPath() const { return folder_.isEmpty() ? QString() : folder_ + "/" + kCopyName; }

void RecoveryStore::RemoveCopy() {
    if (!folder_.isEmpty()) QFile::remove(CopyPath());
}

void RecoveryStore::Close() {
    if (!lock_) return;
    lock_->unlock();
    lock_.reset();
    QDir(folder_).removeRecursively();
    folder_.clear();
}

LeftCopies RecoveryStore::ClaimLeftCopies() const {
    LeftCopies left;
    const QDir root(root_);
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (entry.fileName() == kDamagedFolder || entry.absoluteFilePath() == QFileInfo(folder_).absoluteFilePath()) {
            continue;
        }
        std::unique_ptr<QLockFile> lock = TryLock(entry.absoluteFilePath());
        if (!lock) continue;  // its instance still runs, or another one is offering it
        const QString file = entry.absoluteFilePath() + "/" + kCopyName;
        if (!QFileInfo(file).isFile() || QFileInfo(file).isSymLink()) {
            // An instance that ended before it had anything to keep.
            lock->unlock();
            QDir(entry.absoluteFilePath()).removeRecursively();
            continue;
        }
        try {
            FileSource source(file.toStdString());
            left.copies.push_back({entry.absoluteFilePath(), file, ReadRecoveryHeader(source),
                                   QFileInfo(file).lastModified(), QtConcurrent::run(Thumbnail, file),
                                   std::move(lock)});
        } catch (const std::exception& e) {
            lock->unlock();
            PutAside(entry.absoluteFilePath(), QString::fromStdString(e.what()), left.damaged);
        }
    }
    return left;
}

void RecoveryStore::PutAside(const QString& folder, const QString& why, QStringList& damaged) const {
    const QString aside = root_ + "/" + kDamagedFolder;
    QDir().mkpath(aside);
    const QString target = aside + "/" + QFileInfo(folder).fileName();
    const bool moved = QDir().rename(folder, target);
    damaged << QString("%1: %2 It was put aside in %3.")
                   .arg(QDir::toNativeSeparators(folder + "/" + kCopyName), why,
                        QDir::toNativeSeparators(moved ? target : folder));
}

void RecoveryStore::Remove(LeftCopy& copy) {
    copy.lock->unlock();
    QDir(copy.folder).removeRecursively();
}

void RecoveryStore::Release(LeftCopy& copy) { copy.lock->unlock(); }

}  // namespace dotsmith::ui
