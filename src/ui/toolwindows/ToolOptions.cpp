/*
 * Builds one form of controls that each write straight into the canvas the moment they change, and
 * fills them back from the canvas once at construction and again on every show. Count settings
 * come from the CountProperties() table and reach the canvas through pointers to members, the two
 * check boxes set plain flags, and the airbrush goes through its own setters. Pressure settings
 * map a list index to a table entry. AddSection appends further groups to the same form, and Edit
 * finds any spin box by its object name.
 */
#include "toolwindows/ToolOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <string>

#include "canvas/CanvasProperties.h"
#include "canvas/DrawImage.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

TToolOptions::TToolOptions(TkryDrawImage& canvas, QWidget* parent)
    : QWidget(parent, kToolWindowFlags), canvas_(canvas) {
    SetUpToolWindow(*this, "ToolOptions", tr("Tool Options"));
    auto* form = new QFormLayout(this);
    // counts_ is filled in the order of CountProperties(), and ReadFromCanvas indexes it with that
    // same order.
    for (const CountProperty& property : CountProperties()) {
        auto* edit = new QSpinBox;
        edit->setObjectName(property.name);
        edit->setRange(property.low, property.high);
        form->addRow(tr(property.caption) + ":", edit);
        const auto field = property.field;
        // field is a pointer to a member of TkryDrawImage, copied into the lambda, so each spin
        // box writes its own canvas field.
        connect(edit, &QSpinBox::valueChanged, this, [this, field](int value) { canvas_.*field = value; });
        counts_.push_back(edit);
    }
    polygonChecked_ = new QCheckBox(tr("Stars as polygons"));
    polygonChecked_->setObjectName("polygonchecked");
    form->addRow(polygonChecked_);
    connect(polygonChecked_, &QCheckBox::toggled, this, [this](bool on) { canvas_.polygonchecked = on; });
    fillEveryMatch_ = new QCheckBox(tr("Fill every matching pixel"));
    fillEveryMatch_->setObjectName("FillEveryMatch");
    fillEveryMatch_->setToolTip(tr("Shift at the click does the same for one fill"));
    form->addRow(fillEveryMatch_);
    connect(fillEveryMatch_, &QCheckBox::toggled, this, [this](bool on) { canvas_.FillEveryMatch = on; });
    AddAirBrushRows(form);
    AddPressureRows(form);
    // Reading only after every row exists lets the controls' change signals land on finished
    // lambdas; the values they write back are the canvas's own or clamped ones.
    ReadFromCanvas();
}

namespace {

// A list of a pressure setting's choices, writing the chosen one to the canvas.
template <typename T, size_t N>
QComboBox* PressureList(QWidget* owner, const char* name, const std::array<PressureChoice<T>, N>& choices,
                        std::function<void(T)> set) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    for (const PressureChoice<T>& choice : choices) list->addItem(owner->tr(std::string(choice.caption).c_str()));
    // The lambda keeps a reference to choices, so the array passed in must outlive the list. An
    // index of -1, which means no current item, writes nothing.
    QObject::connect(list, &QComboBox::currentIndexChanged, owner, [&choices, set](int index) {
        if (index >= 0) set(choices[size_t(index)].value);
    });
    return list;
}

}  // namespace

void TToolOptions::AddPressureRows(QFormLayout* form) {
    pressureUse_ = PressureList(this, "PressureUse", PressureUses(),
                                std::function<void(PressureUse)>([this](PressureUse use) { canvas_.PenPressureUse = use; }));
    form->addRow(tr("Pen pressure") + ":", pressureUse_);
    pressureCurve_ = PressureList(
        this, "PressureCurve", PressureCurves(),
        std::function<void(PressureCurve)>([this](PressureCurve curve) { canvas_.PenPressureCurve = curve; }));
    form->addRow(tr("Pressure curve") + ":", pressureCurve_);
}

void TToolOptions::AddAirBrushRows(QFormLayout* form) {
    // The lambdas below capture this reference to the canvas's member, so they act on the canvas's
    // own airbrush.
    TAirBrush& airBrush = canvas_.AirBrush;
    airBrushSize_ = new QSpinBox;
    airBrushSize_->setObjectName("AirBrush.Size");
    airBrushSize_->setRange(TAirBrush::kMinSize, TAirBrush::kMaxSize);
    form->addRow(tr("Airbrush size") + ":", airBrushSize_);
    connect(airBrushSize_, &QSpinBox::valueChanged, this, [&airBrush](int value) { airBrush.SetSize(value); });

    airBrushIntensity_ = new QSpinBox;
    airBrushIntensity_->setObjectName("AirBrush.Intensity");
    airBrushIntensity_->setRange(TAirBrush::kMinIntensity, TAirBrush::kMaxIntensity);
    airBrushIntensity_->setSuffix(" %");
    form->addRow(tr("Airbrush intensity") + ":", airBrushIntensity_);
    connect(airBrushIntensity_, &QSpinBox::valueChanged, this,
            [&airBrush](int value) { airBrush.SetIntensity(value); });

    airBrushShape_ = new QComboBox;
    airBrushShape_->setObjectName("AirBrush.Shape");
    for (const AirBrushShapeName& shape : AirBrushShapes()) {
        airBrushShape_->addItem(tr(std::string(shape.caption).c_str()));
    }
    form->addRow(tr("Airbrush shape") + ":", airBrushShape_);
    connect(airBrushShape_, &QComboBox::currentIndexChanged, this, [&airBrush](int index) {
        if (index >= 0) airBrush.SetShape(AirBrushShapes()[size_t(index)].shape);
    });
}

// A value the canvas holds outside a range (set by a script, say) shows
// clamped and is written back clamped, so the canvas agrees with the window.
void TToolOptions::ReadFromCanvas() {
    const auto properties = CountProperties();
    for (size_t i = 0; i < properties.size(); ++i) {
        counts_[i]->setValue(canvas_.*properties[i].field);
        // The write-back is needed when the spin box already shows the clamped value: say max 5,
        // box at 5, canvas 99; setValue(99) stays 5, emits nothing, and only this line makes the
        // canvas 5.
        canvas_.*properties[i].field = counts_[i]->value();
    }
    polygonChecked_->setChecked(canvas_.polygonchecked);
    fillEveryMatch_->setChecked(canvas_.FillEveryMatch);
    airBrushSize_->setValue(canvas_.AirBrush.Size());
    airBrushIntensity_->setValue(canvas_.AirBrush.Intensity());
    // Each list index is taken as the enum's value, so the order of AirBrushShapes(),
    // PressureUses() and PressureCurves() must match their enums.
    airBrushShape_->setCurrentIndex(int(canvas_.AirBrush.Shape()));
    pressureUse_->setCurrentIndex(int(canvas_.PenPressureUse));
    pressureCurve_->setCurrentIndex(int(canvas_.PenPressureCurve));
}

// Names are the CountProperty names or "AirBrush.Size" and "AirBrush.Intensity"; findChild returns
// null for any other.
QSpinBox* TToolOptions::Edit(const char* property) const { return findChild<QSpinBox*>(property); }

void TToolOptions::showEvent(QShowEvent* event) {
    // Refreshes on every show, so values changed while the window was hidden appear.
    ReadFromCanvas();
    QWidget::showEvent(event);
}

void TToolOptions::AddSection(const QString& title, QWidget* section) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(section);
    // The cast relies on the constructor having installed a QFormLayout as this widget's layout;
    // the group is added as a full-width row after all earlier rows.
    static_cast<QFormLayout*>(this->layout())->addRow(group);
}

}  // namespace dotsmith::ui
