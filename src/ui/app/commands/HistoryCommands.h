#pragma once
#include "app/commands/CommandFamily.h"

namespace dotsmith::ui {

class TMainForm;

// Edit > Undo and Redo, named after the steps they take ("Undo Pen Stroke");
// the coming history list joins them here.
class HistoryCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit HistoryCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void EditUndoClick();
    void EditRedoClick();
    // The entries' captions and whether they can be chosen.
    void UpdateHistoryActions();

private:
    TMainForm& window_;
};

}  // namespace dotsmith::ui
