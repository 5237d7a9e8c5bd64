#pragma once
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "app/RecoverySettings.h"
#include "app/RecoveryStore.h"
#include "surface/Bitmap.h"

class QLabel;
class QStatusBar;

namespace dotsmith::ui {

// Keeps a recovery copy of the painting while it has unsaved changes.
//
// A copy is written some seconds after the last change, and at least once a
// minute while changes keep coming. The window's thread only takes a copy of
// the picture; encoding and the atomic write run on a worker thread, and
// their outcome comes back to the window's thread. A folder that cannot be
// written turns recovery off in the status bar and leaves drawing alone.
class RecoveryWriter : public QObject {
    Q_OBJECT
public:
    struct Snapshot {
        Bitmap picture;
        std::string document;
    };
    static constexpr int kMaxWaitMs = 60 * 1000;

    RecoveryWriter(std::function<Snapshot()> takeSnapshot, QStatusBar* statusBar, QObject* parent = nullptr);
    // The end of a clean session: the copy and this instance's folder go.
    ~RecoveryWriter() override;

    // After every recorded change: a modified painting gets a copy after the
    // delay; an unmodified one (saved, new, loaded) needs none.
    void PaintingChanged(bool modified);
    // Writes a copy now, as after the delay.
    void WriteNow();
    // Processes events until the write in flight has ended; false on timeout.
    bool WaitForWrite(int timeoutMs = 30000);
    bool Writing() const { return writing_; }

    const RecoverySettings& Settings() const { return settings_; }
    void SetSettings(const RecoverySettings& settings);
    // Why recovery is off; empty while it works or the user turned it off.
    const QString& Trouble() const { return trouble_; }
    RecoveryStore& Store() { return store_; }

private:
    void Discard();
    void WriteFinished();
    void ShowTrouble(const QString& why);

    std::function<Snapshot()> takeSnapshot_;
    RecoveryStore store_;
    RecoverySettings settings_;
    QTimer afterLastChange_;
    QTimer duringChanges_;
    QFutureWatcher<QString> write_;
    bool writing_ = false;
    bool changedWhileWriting_ = false;
    bool discardAfterWrite_ = false;
    QString trouble_;
    QLabel* status_;
};

}  // namespace dotsmith::ui
