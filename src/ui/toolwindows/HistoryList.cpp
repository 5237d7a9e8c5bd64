#include "toolwindows/HistoryList.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "app/PaintingOwner.h"
#include "common/ToolWindow.h"

namespace dotsmith::ui {

THistoryList::THistoryList(PaintingOwner& owner, QWidget* parent)
    : QWidget(parent, kToolWindowFlags), owner_(owner), rows_(new QListWidget) {
    SetUpToolWindow(*this, "HistoryList", tr("History"));
    rows_->setObjectName("HistorySteps");
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(rows_);
    resize(220, 300);
    // The row, not the item: going to a step may drop the rows after it.
    connect(rows_, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { owner_.GoToStep(size_t(index.row())); });
    connect(&owner_, &PaintingOwner::stepsChanged, this, &THistoryList::FollowSteps);
    FollowSteps();
}

// Rows are kept and renamed rather than made afresh, so that a click that
// changes the steps never takes away the row it came from while it runs.
void THistoryList::FollowSteps() {
    const History& steps = owner_.Document().Steps();
    const int count = int(steps.Steps()) + 1;
    while (rows_->count() > count) delete rows_->takeItem(rows_->count() - 1);
    while (rows_->count() < count) rows_->addItem(QString());
    const int current = int(steps.Position());
    for (int row = 0; row < count; ++row) {
        QListWidgetItem* item = rows_->item(row);
        const std::string name = row == 0 ? std::string() : steps.StepName(size_t(row - 1));
        item->setText(row == 0 ? tr("Start") : name.empty() ? tr("Change") : QString::fromStdString(name));
        QFont font = rows_->font();
        font.setBold(row == current);
        item->setFont(font);
        item->setForeground(row > current ? palette().brush(QPalette::Disabled, QPalette::Text)
                                          : palette().brush(QPalette::Active, QPalette::Text));
    }
    const QSignalBlocker quiet(rows_);
    rows_->setCurrentRow(current);
    rows_->scrollToItem(rows_->item(current));
}

}  // namespace dotsmith::ui
