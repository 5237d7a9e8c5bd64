#include <QStatusBar>
#include <sstream>

#include "app/MainForm.h"
#include "app/RecoveryDialog.h"
#include "app/RecoveryWriter.h"
#include "canvas/Replay.h"
#include "formats/registry/FileIO.h"
#include "formats/RecoveryFile.h"

namespace dotsmith::ui {

void TMainForm::CreateRecovery() {
    const auto snapshot = [this] {
        return RecoveryWriter::Snapshot{painting_.Picture(), documentName_.toStdString()};
    };
    recovery_ = new RecoveryWriter(snapshot, statusBar(), this);
}

void TMainForm::OfferRecoveryCopies() {
    OfferLeftCopies(this, recovery_->Store(), [this](const QString& file) { RestorePainting(file); });
}

// The painting comes back as it was, unsaved, under its own name, so that
// Save writes where the user meant to; it is kept safe again at once.
void TMainForm::RestorePainting(const QString& recoveryFile) {
    const FileContents contents(recoveryFile.toStdString());
    const RecoveryCopy copy = ReadRecoveryFile(contents.Bytes());
    painting_.SetPicture(copy.picture);
    documentName_ = QString::fromStdString(copy.document);
    painting_.Picture().SetModified(true);
    ResetHistory();
    history_.ForgetSaved();
    RefreshPainting({});
    UpdateProg();
    recovery_->WriteNow();
}

void TMainForm::ViewRecoveryClick() {
    RecoverySettingsDlg dialog(recovery_->Settings(), this);
    if (dialog.exec() == QDialog::Accepted) recovery_->SetSettings(dialog.Settings());
}

void TMainForm::RunScript(const std::string& script) {
    std::istringstream lines(script);
    RunReplayScript(painting_, lines);
    RefreshPainting(tr("Script"));
    UpdateProg();
}

}  // namespace dotsmith::ui
