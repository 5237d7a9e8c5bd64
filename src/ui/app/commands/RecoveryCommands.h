#pragma once
#include <QString>

#include "app/commands/CommandFamily.h"

namespace dotsmith::ui {

class RecoveryWriter;
class TMainForm;

// Recovery copies of unsaved paintings: written while the painting has
// unsaved changes, offered at start-up, set up under View.
class RecoveryCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit RecoveryCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    RecoveryWriter& Writer() { return *writer_; }
    void OfferRecoveryCopies();
    void RestorePainting(const QString& recoveryFile);
    void ViewRecoveryClick();

private:
    TMainForm& window_;
    RecoveryWriter* writer_;
};

}  // namespace dotsmith::ui
