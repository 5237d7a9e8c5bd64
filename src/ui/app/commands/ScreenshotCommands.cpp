#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "app/MainForm.h"
#include "app/ScreenshotDlg.h"
#include "app/commands/FileCommands.h"
#include "app/commands/StyleBars.h"
#include "common/AreaPicker.h"
#include "common/BitmapImage.h"
#include "common/ScreenGrab.h"
#include "core/Error.h"
#include "formats/registry/PictureFile.h"

namespace dotsmith::ui {

namespace {

// Long enough for the windows under ours to paint themselves once ours are gone.
constexpr int kUncoverMs = 400;

// The program's own windows, hidden for as long as this lives.
class OwnWindowsHidden {
public:
    OwnWindowsHidden() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) hidden_.push_back(window);
        }
        for (QWidget* window : hidden_) window->hide();
    }
    ~OwnWindowsHidden() {
        for (QWidget* window : hidden_) window->show();
    }
    OwnWindowsHidden(const OwnWindowsHidden&) = delete;
    OwnWindowsHidden& operator=(const OwnWindowsHidden&) = delete;

private:
    std::vector<QWidget*> hidden_;
};

// The window stays painted and answers while the time passes.
void Wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

Bitmap Grabbed(const QRect& area) {
    const std::optional<QImage> shot = GrabFromXServer(area);
    if (!shot) throw Error("The X server gave no picture of its screen.");
    return BitmapFromImage(*shot);
}

// Nothing when the user gave up choosing an area.
std::optional<Bitmap> ShotFromXServer(ShotKind kind) {
    const QRect screen = WholeScreenArea();
    switch (kind) {
        case ShotKind::WholeScreen: return Grabbed(screen);
        case ShotKind::Window: {
            const std::optional<QRect> window = WindowUnderPointer();
            if (!window) throw Error("No window lay under the pointer when the delay ended.");
            return Grabbed(window->intersected(screen));
        }
        case ShotKind::Area: {
            const std::optional<QImage> still = GrabFromXServer(screen);
            if (!still) throw Error("The X server gave no picture of its screen.");
            const std::optional<QRect> area = PickArea(*still, screen);
            if (!area) return std::nullopt;
            return BitmapFromImage(still->copy(*area));
        }
    }
    return std::nullopt;
}

// Wayland desktops give shots only through their portal; an X server is
// asked directly, and either way the other is the fallback.
std::optional<Bitmap> TakeShot(ShotKind kind) {
    const bool portalFirst = !OnXServer() || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!portalFirst) return ShotFromXServer(kind);
    QString failure;
    if (const std::optional<QString> path = ShotFromPortal(kind != ShotKind::WholeScreen, &failure)) {
        return LoadPictureFile(path->toStdString());
    }
    if (OnXServer()) return ShotFromXServer(kind);
    throw Error(QObject::tr("No screenshot could be taken: %1, and the program does not run on an X server.")
                    .arg(failure)
                    .toStdString());
}

// File > New from Screenshot: after the save question, the shot becomes a
// new painting as File > New makes one, with the drawing state kept.
class ScreenshotCommands : public CommandFamily {
public:
    explicit ScreenshotCommands(TMainForm& window)
        : CommandFamily(&window), window_(window), dialog_(new TScreenshotDlg(&window)) {}

    std::vector<MenuCommand> MenuCommands() override {
        return {{MenuName::File, 15, "New from Scr&eenshot...", "FileNewScreenshot", [this] { NewFromScreenshot(); }}};
    }

private:
    void NewFromScreenshot() {
        if (!window_.Files().AskToSave()) return;
        if (dialog_->exec() != QDialog::Accepted) return;
        std::optional<Bitmap> shot;
        {
            const OwnWindowsHidden hidden;
            Wait(dialog_->DelaySeconds() * 1000 + kUncoverMs);
            shot = TakeShot(dialog_->Kind());
        }
        if (!shot) return;
        CheckPictureSize(shot->Width(), shot->Height());
        window_.Styles().SaveDrawingState();
        window_.Owner().Open(*shot, kNewPainting, window_.CommandStepName("FileNewScreenshot"));
        window_.Styles().RestoreDrawingState();
        window_.UpdateProg();
    }

    TMainForm& window_;
    TScreenshotDlg* dialog_;
};

}  // namespace

CommandFamily* NewScreenshotCommands(TMainForm& window) { return new ScreenshotCommands(window); }

}  // namespace dotsmith::ui
