#include "app/commands/ToolCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <sstream>

#include "app/MainForm.h"
#include "app/commands/StyleBars.h"
#include "canvas/GestureState.h"
#include "canvas/Replay.h"
#include "canvas/ToolCatalogue.h"
#include "canvas/ToolTable.h"

namespace dotsmith::ui {

namespace {

// "triangle1" is a stage of "triangle"; "freehand" is no stage of "zoomkeepbrush".
bool IsStageOf(const std::string& shape, const std::string& tool) {
    return shape.size() > tool.size() && shape.starts_with(tool) &&
           std::all_of(shape.begin() + tool.size(), shape.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ToolCommands::ToolCommands(TMainForm& window) : CommandFamily(&window), window_(window) {}

std::vector<MenuCommand> ToolCommands::MenuCommands() {
    return {{MenuName::Tools, 10, nullptr, nullptr, {}, {}, {}, false, [this](QMenu& tools) { FillToolsMenu(tools); }}};
}

// Every tool of the catalogue that the tool table has, by kind. A tool
// registered later shows up in its group by itself.
void ToolCommands::FillToolsMenu(QMenu& tools) {
    toolActions_ = new QActionGroup(this);
    for (const CatalogueGroup& group : ToolCatalogue()) {
        QMenu* submenu = nullptr;
        for (const CatalogueTool& tool : group.tools) {
            if (!Tools().Find(std::string(tool.name))) continue;
            if (!submenu) submenu = tools.addMenu(QString::fromUtf8(group.caption.data(), qsizetype(group.caption.size())));
            const QString name = QString::fromUtf8(tool.name.data(), qsizetype(tool.name.size()));
            QAction* action = submenu->addAction(name);
            action->setObjectName("Tool_" + name);
            action->setCheckable(true);
            action->setStatusTip(QString::fromStdString(CatalogueTip(tool.name)));
            action->setData(name);
            toolActions_->addAction(action);
            connect(action, &QAction::triggered, this, [this, name] {
                SelectTool(name.toStdString());
                window_.UpdateProg();
            });
        }
    }
}

void ToolCommands::SelectTool(const std::string& toolName) {
    emit paintingToolChosen();
    window_.Painting().Shape = toolName;
    selectedTool_ = toolName;
    CheckToolInMenu(toolName);
}

void ToolCommands::CheckToolInMenu(const std::string& toolName) {
    if (!toolActions_) return;
    const QString name = QString::fromStdString(toolName);
    for (QAction* action : toolActions_->actions()) action->setChecked(action->data().toString() == name);
}

// A figure of several stages or clicks is one step once it is complete: no
// vertex list is open and the canvas waits for no further gesture of the
// chosen tool. A finished figure's last stage ("triangle2", "chord3") only
// starts the figure over at the next press, so it has no release of its own.
// A tool that hands the canvas to another one (the keeping magnifier leaves
// the freehand pen) is done, and the strokes after it are that tool's.
void ToolCommands::GestureReleased() {
    window_.Styles().ShowCanvasStyle();
    if (Gesture().PolyCount != 0) return;
    const std::string& shape = window_.Painting().Shape;
    if (IsStageOf(shape, selectedTool_)) {
        const ToolSteps* stage = Tools().Find(shape);
        if (stage && stage->release) return;
    }
    window_.Owner().RecordStep(QString::fromStdString(CatalogueTitle(selectedTool_)));
    if (!IsStageOf(shape, selectedTool_)) selectedTool_ = shape;
}

void ToolCommands::RunScript(const std::string& script) {
    std::istringstream lines(script);
    RunReplayScript(window_.Painting(), lines);
    window_.Owner().Refresh(tr("Script"));
    window_.UpdateProg();
}

}  // namespace dotsmith::ui
