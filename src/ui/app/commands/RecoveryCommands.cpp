/*
 * Keeps recovery copies of the painting through a RecoveryWriter, which is told after every step
 * change whether the painting is modified. The writer draws the picture and the document name from
 * a snapshot callback. This family also offers leftover copies to be restored and sets the
 * writer's settings from a dialog.
 */
#include "app/commands/RecoveryCommands.h"

#include <QStatusBar>

#include "app/MainForm.h"
#include "app/RecoveryDialog.h"
#include "app/RecoverySettings.h"
#include "app/RecoveryWriter.h"
#include "formats/registry/FileIO.h"
#include "formats/RecoveryFile.h"

namespace dotsmith::ui {

RecoveryCommands::RecoveryCommands(TMainForm& window) : CommandFamily(&window), window_(window) {
    PaintingOwner& owner = window.Owner();
    // The snapshot is taken only when the writer calls it, so it always reads the document as it
    // is at that moment.
    const auto snapshot = [&owner] {
        return RecoveryWriter::Snapshot{owner.Document().Picture(), owner.Document().Name()};
    };
    writer_ = new RecoveryWriter(snapshot, window.statusBar(), this);
    connect(&owner, &PaintingOwner::stepsChanged, this,
            [this, &owner] { writer_->PaintingChanged(owner.Document().Modified()); });
}

std::vector<MenuCommand> RecoveryCommands::MenuCommands() {
    return {{MenuName::View, 50, "&Recovery Copies...", "ViewRecovery", [this] { ViewRecoveryClick(); }}};
}

void RecoveryCommands::OfferRecoveryCopies() {
    // Each copy the user picks is handed back to RestorePainting.
    OfferLeftCopies(&window_, writer_->Store(), [this](const QString& file) { RestorePainting(file); });
}

// The painting comes back as it was, unsaved, under its own name, so that
// Save writes where the user meant to; it is kept safe again at once.
void RecoveryCommands::RestorePainting(const QString& recoveryFile) {
    FileSource source(recoveryFile.toStdString());
    const RecoveryCopy copy = ReadRecoveryFile(source);
    // Restore takes the stored document name, so a later Save writes to the file the user
    // originally meant.
    window_.Owner().Restore(copy.picture, QString::fromStdString(copy.document));
    // A fresh copy of the restored painting is written at once.
    writer_->WriteNow();
}

void RecoveryCommands::ViewRecoveryClick() {
    RecoverySettingsDlg dialog(writer_->Settings(), &window_);
    // The settings change only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted) writer_->SetSettings(dialog.Settings());
}

}  // namespace dotsmith::ui
