#include "app/NewBmpDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/CommandGuard.h"

namespace dotsmith::ui {

TNewBmpDlg::TNewBmpDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("NewBmpDlg");
    setWindowTitle(tr("Create New Painting"));

    auto* properties = new QGroupBox(tr("Properties"));
    properties->setObjectName("GProperties");
    edWidth_ = new QLineEdit;
    edWidth_->setObjectName("EdWidth");
    edHeight_ = new QLineEdit;
    edHeight_->setObjectName("EdHeight");
    auto* widthUnit = new QComboBox;
    widthUnit->setObjectName("CmbMeasure01");
    auto* heightUnit = new QComboBox;
    heightUnit->setObjectName("CmbMeasure02");
    size_ = new SizeEditor(edWidth_, edHeight_, widthUnit, heightUnit, this);

    auto* grid = new QGridLayout(properties);
    grid->addWidget(new QLabel(tr("Width:")), 0, 0);
    grid->addWidget(edWidth_, 0, 1);
    grid->addWidget(widthUnit, 0, 2);
    grid->addWidget(new QLabel(tr("Height:")), 1, 0);
    grid->addWidget(edHeight_, 1, 1);
    grid->addWidget(heightUnit, 1, 2);

    for (QComboBox* unit : {widthUnit, heightUnit}) {
        connect(unit, &QComboBox::currentIndexChanged, this,
                [this, unit] { RunGuarded(this, [&] { size_->MeasureChange(unit); }); });
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("BtnOK");
    ok->setDefault(true);
    buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName("BitBtn1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(properties);
    layout->addWidget(buttons);
    resize(280, 127);
}

}  // namespace dotsmith::ui
