#pragma once
#include <QFont>
#include <QString>
#include <QWidget>

namespace dotsmith::ui {

// The tool windows float above the main window and hide rather than close.
constexpr Qt::WindowFlags kToolWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint;

// Names a tool window, captions it and gives it the tool windows' font.
inline void SetUpToolWindow(QWidget& window, const char* objectName, const QString& caption) {
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    window.setFont(QFont("Segoe UI", 9));
}

}  // namespace dotsmith::ui
