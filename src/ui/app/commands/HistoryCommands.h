#pragma once
#include "app/commands/CommandFamily.h"

namespace dotsmith::ui {

class THistoryList;
class TMainForm;

// Edit > Undo and Redo, named after the steps they take ("Undo Pen Stroke"),
// and View > History, the list of the steps.
class HistoryCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit HistoryCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void EditUndoClick();
    void EditRedoClick();
    void ViewHistoryClick();
    THistoryList& HistoryList() { return *historyList_; }
    // The entries' captions and whether they can be chosen.
    void UpdateHistoryActions();

private:
    TMainForm& window_;
    THistoryList* historyList_;
};

}  // namespace dotsmith::ui
