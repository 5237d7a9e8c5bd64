#pragma once
#include <QWidget>

class QListWidget;

namespace dotsmith::ui {

class PaintingOwner;

// View > History: the painting as it started and each named step after it,
// the current state marked and steps that can be redone greyed. A click on
// a row undoes or redoes to it; the list follows every change of the steps.
class THistoryList : public QWidget {
    Q_OBJECT
public:
    THistoryList(PaintingOwner& owner, QWidget* parent);

    QListWidget* Rows() const { return rows_; }
    // Shows the steps as the history holds them now.
    void FollowSteps();

private:
    PaintingOwner& owner_;
    QListWidget* rows_;
};

}  // namespace dotsmith::ui
