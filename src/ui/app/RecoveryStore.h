#pragma once
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "formats/RecoveryFile.h"

namespace dotsmith::ui {

// A recovery copy left by an instance that no longer runs. While this object
// lives, its folder is locked by this instance, so no other instance offers
// or deletes it at the same time.
struct LeftCopy {
    QString folder;
    QString file;
    RecoveryHeader header;
    QDateTime written;
    // Made off the window's thread: a large picture takes a while to decode.
    QFuture<QImage> thumbnail;
    std::unique_ptr<QLockFile> lock;
};

struct LeftCopies {
    std::vector<LeftCopy> copies;
    // One line per copy that could not be read: its name, why, and where it was put aside.
    QStringList damaged;
};

// The folder of recovery copies: one sub-folder per running instance, with a
// lock file that tells whether the instance still runs and the copy itself.
class RecoveryStore {
public:
    static constexpr const char* kCopyName = "painting.recovery";
    static constexpr int kThumbnailSize = 96;

    // Under the user's application data folder unless told otherwise.
    explicit RecoveryStore(QString root = DefaultRoot());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    static QString DefaultRoot();
    const QString& Root() const { return root_; }

    // Makes and locks this instance's folder on first use; false with the
    // reason when the folder cannot be written.
    bool Open(QString* why);
    // Where this instance keeps its copy; empty until Open succeeded.
    QString CopyPath() const;
    void RemoveCopy();
    // Removes this instance's folder: the end of a clean session.
    void Close();

    // Copies of instances that no longer run, read as far as their headers.
    // Folders holding no copy are removed; damaged copies are moved to the
    // "damaged" folder. Links are never followed: a link in the folder is
    // not one of ours, and removing through it would empty its target.
    LeftCopies ClaimLeftCopies() const;
    // Deletes a copy once restored or discarded.
    static void Remove(LeftCopy& copy);
    // Unlocks a copy kept for a later start.
    static void Release(LeftCopy& copy);

private:
    void PutAside(const QString& folder, const QString& why, QStringList& damaged) const;

    QString root_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace dotsmith::ui
