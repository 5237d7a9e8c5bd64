#pragma once
#include <string>

#include "app/commands/CommandFamily.h"

class QActionGroup;

namespace dotsmith::ui {

class TMainForm;

// Tools: every tool of the catalogue by kind, the tool in use checked, and
// the undo step each completed gesture of a tool makes.
class ToolCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit ToolCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void SelectTool(const std::string& toolName);
    // The Tools menu checks the tool in use; an empty name checks none.
    void CheckToolInMenu(const std::string& toolName);

    // Another family's tool (a selection tool, the text tool) takes over:
    // the families whose tool it was let go of it.
    void LeaveOtherTools() { emit paintingToolChosen(); }

signals:
    // A tool was chosen (from the menu, the tool box, a script or another family).
    void paintingToolChosen();

public:
    // A gesture on the canvas was released.
    void GestureReleased();
    // Runs a gesture script on the painting as if drawn (tests of the whole program).
    void RunScript(const std::string& script);

private:
    void FillToolsMenu(QMenu& tools);

    TMainForm& window_;
    QActionGroup* toolActions_ = nullptr;
    std::string selectedTool_ = "freehand";
};

}  // namespace dotsmith::ui
