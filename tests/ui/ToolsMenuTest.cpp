/*
 * Checks that the Tools menu and the tool options window agree with the tool tables. Every
 * catalogue tool that the registry can find is offered exactly once and selects itself, while
 * unregistered ones are left out. The option spin boxes and combo boxes write clamped values into
 * the painting, and ReadFromCanvas brings values set directly on the painting back into the edits.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>
#include <map>

#include "app/MainForm.h"
#include "app/commands/ToolWindowCommands.h"
#include "canvas/CanvasProperties.h"
#include "canvas/ToolCatalogue.h"
#include "canvas/ToolTable.h"
#include "toolwindows/ToolOptions.h"

namespace dotsmith::ui {
namespace {

TEST(ToolsMenu, EveryRegisteredCatalogueToolIsOfferedOnceAndSelectsItsName) {
    TMainForm form;
    auto* menu = form.findChild<QMenu*>("ToolsMenu");
    ASSERT_NE(menu, nullptr);
    std::map<QString, int> offered;
    // Top-level actions without a submenu are skipped. Entries are counted by the tool name in
    // their data, so a tool offered in two groups would count 2.
    for (QAction* group : menu->actions()) {
        if (!group->menu()) continue;
        for (QAction* entry : group->menu()->actions()) ++offered[entry->data().toString()];
    }
    int registered = 0;
    for (const CatalogueGroup& group : ToolCatalogue()) {
        for (const CatalogueTool& tool : group.tools) {
            const QString name = QString::fromUtf8(tool.name.data(), qsizetype(tool.name.size()));
            // A catalogue tool the registry cannot find must not appear in the menu at all.
            if (!Tools().Find(std::string(tool.name))) {
                EXPECT_EQ(offered.count(name), 0u) << name.toStdString();
                continue;
            }
            ++registered;
            EXPECT_EQ(offered[name], 1) << name.toStdString();
            QAction* entry = form.findChild<QAction*>("Tool_" + name);
            EXPECT_FALSE(entry->statusTip().isEmpty());
            entry->trigger();
            EXPECT_EQ(form.Painting().Shape, tool.name);
            EXPECT_EQ(form.StatusText(2), "Tool:: " + name);
            EXPECT_TRUE(entry->isChecked());
        }
    }
    // Equal counts mean the menu offers nothing beyond the registered catalogue tools.
    EXPECT_EQ(int(offered.size()), registered);
    EXPECT_GT(registered, 40);
}

TEST(ToolsMenu, TheLensTipSaysHowToDrag) {
    EXPECT_EQ(CatalogueTip("twistbrush"),
              "Twists the disc; drag from the centre: distance sets the radius, direction the strength; "
              "Alt moves the lens");
    EXPECT_EQ(CatalogueTip("chord1"), "");  // stages are not offered
}

TEST(ToolOptions, RoundTripsEachPropertyWithinItsRange) {
    TMainForm form;
    TToolOptions& options = form.Windows().ToolOptions();
    // Each property names its spin box and, through a pointer to member, the painting field that
    // box writes.
    for (const CountProperty& property : CountProperties()) {
        QSpinBox* edit = options.Edit(property.name);
        ASSERT_NE(edit, nullptr) << property.name;
        edit->setValue(property.low + 1);
        EXPECT_EQ(form.Painting().*property.field, property.low + 1) << property.name;
        edit->setValue(property.high + 1);  // refused: held at the top
        EXPECT_EQ(form.Painting().*property.field, property.high) << property.name;
        // Below the range the value is held at low.
        edit->setValue(property.low - 1);
        EXPECT_EQ(form.Painting().*property.field, property.low) << property.name;
    }
    form.Painting().starpoints = 40;  // as a script may leave it
    form.Painting().SpiroTurns = 12;
    options.ReadFromCanvas();
    // 40 is out of range for starpoints, so reading from the painting shows 13 and writes 13 back
    // into the painting too.
    EXPECT_EQ(options.Edit("starpoints")->value(), 13);
    EXPECT_EQ(form.Painting().starpoints, 13);
    EXPECT_EQ(options.Edit("SpiroTurns")->value(), 12);
    options.findChild<QCheckBox*>("polygonchecked")->setChecked(true);
    EXPECT_TRUE(form.Painting().polygonchecked);
}

TEST(ToolOptions, SetsTheAirBrushWithinItsRanges) {
    TMainForm form;
    TToolOptions& options = form.Windows().ToolOptions();
    TAirBrush& airBrush = form.Painting().AirBrush;
    EXPECT_EQ(options.Edit("AirBrush.Size")->value(), 40);
    options.Edit("AirBrush.Size")->setValue(500);
    // 500 is past the limit, so the size is held at kMaxSize. An intensity of 0 is likewise raised
    // to kMinIntensity.
    EXPECT_EQ(airBrush.Size(), TAirBrush::kMaxSize);
    options.Edit("AirBrush.Size")->setValue(12);
    EXPECT_EQ(airBrush.Size(), 12);
    options.Edit("AirBrush.Intensity")->setValue(0);
    EXPECT_EQ(airBrush.Intensity(), TAirBrush::kMinIntensity);
    options.Edit("AirBrush.Intensity")->setValue(55);
    EXPECT_EQ(airBrush.Intensity(), 55);
    auto* shape = options.findChild<QComboBox*>("AirBrush.Shape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->currentText(), "Round");
    // The shape combo is driven by its visible text.
    shape->setCurrentText("Spray");
    EXPECT_EQ(airBrush.Shape(), TAirBrushShape::absSpray);
    airBrush.SetShape(TAirBrushShape::absVertical);  // as a script may leave it
    options.ReadFromCanvas();
    EXPECT_EQ(shape->currentText(), "Vertical");
}

}  // namespace
}  // namespace dotsmith::ui
