#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "app/RecoveryStore.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dotsmith::ui {

// The start-up offer of paintings that were not saved when their program
// ended: each with its document name, when its copy was written and a
// thumbnail. Restore, Discard and Later answer for the selected one.
class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Restore, Discard, Later };

    RecoveryDialog(const std::vector<LeftCopy>& copies, QWidget* parent);
    Choice Chosen() const { return chosen_; }
    int Selected() const;
    QListWidget* List() const { return list_; }
    QPushButton* Button(Choice choice) const;

private:
    void Choose(Choice choice);
    void ShowThumbnailWhenMade(const LeftCopy& copy, QListWidgetItem* item);

    QListWidget* list_;
    std::vector<QPushButton*> buttons_;
    Choice chosen_ = Choice::Later;
};

// Offers the copies of store's root left by instances that no longer run;
// restore opens the chosen one (and throws Error when it cannot). Damaged
// copies are reported by name and put aside.
void OfferLeftCopies(QWidget* parent, const RecoveryStore& store, const std::function<void(const QString&)>& restore);

}  // namespace dotsmith::ui
