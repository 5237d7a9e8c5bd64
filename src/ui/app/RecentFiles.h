#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace dotsmith::ui {

// File > Recent Files: the last ten pictures opened or saved, newest first,
// kept in the user's settings with the folder of the last file dialog.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 10;

    // Fills menu now and after every change; choosing an entry calls open.
    RecentFiles(QMenu* menu, std::function<void(const QString&)> open, QObject* parent);

    QStringList Files() const;
    void Add(const QString& path);
    void Remove(const QString& path);
    // The folder a file dialog should start in.
    static QString LastFolder();
    static void SetLastFolder(const QString& folder);

private:
    void Store(const QStringList& files);
    void FillMenu();

    QMenu* menu_;
    std::function<void(const QString&)> open_;
};

}  // namespace dotsmith::ui
