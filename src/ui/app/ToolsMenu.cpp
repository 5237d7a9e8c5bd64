/*
 * Builds the Tools menu from the tool catalogue, keeps its check marks in step with the selected
 * tool, and shows the tool options window. Every tool action sits in one QActionGroup and carries
 * its tool name as data, which CheckToolInMenu compares against the selected tool.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/MainForm.h"
#include "canvas/ToolCatalogue.h"
#include "canvas/ToolTable.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {

// Tools: every tool of the catalogue that the tool table has, by kind. A tool
// registered later shows up in its group by itself.
void TMainForm::BuildToolsMenu() {
    auto* tools = new QMenu(tr("&Tools"), this);
    tools->setObjectName("ToolsMenu");
    // Relies on Help being the last menu of the bar at this point.
    menuBar()->insertMenu(menuBar()->actions().last(), tools);  // before Help
    toolActions_ = new QActionGroup(this);
    for (const CatalogueGroup& group : ToolCatalogue()) {
        QMenu* submenu = nullptr;
        for (const CatalogueTool& tool : group.tools) {
            if (!Tools().Find(std::string(tool.name))) continue;
            // The submenu is made only when its first available tool is found, so a group with no
            // tool in the table leaves no empty submenu.
            if (!submenu) submenu = tools->addMenu(QString::fromUtf8(group.caption.data(), qsizetype(group.caption.size())));
            const QString name = QString::fromUtf8(tool.name.data(), qsizetype(tool.name.size()));
            QAction* action = submenu->addAction(name);
            action->setObjectName("Tool_" + name);
            action->setCheckable(true);
            action->setStatusTip(QString::fromStdString(CatalogueTip(tool.name)));
            // The name kept as data is what CheckToolInMenu matches, independent of the action's
            // caption.
            action->setData(name);
            toolActions_->addAction(action);
            connect(action, &QAction::triggered, this, [this, name] {
                SelectTool(name.toStdString());
                UpdateProg();
            });
        }
    }
}

void TMainForm::ViewToolOptionsClick() {
    toolOptions_->show();
    toolOptions_->raise();
}

void TMainForm::CheckToolInMenu(const std::string& toolName) {
    const QString name = QString::fromStdString(toolName);
    // Every action is set, so a name with no action leaves none of them checked.
    for (QAction* action : toolActions_->actions()) action->setChecked(action->data().toString() == name);
}

}  // namespace dotsmith::ui
