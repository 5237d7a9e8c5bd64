/*
 * Shows the recovery copies left by instances that ended and lets the user restore, discard or
 * defer them one at a time. OfferLeftCopies claims the copies from the store, reports the damaged
 * ones in one warning, then builds a new RecoveryDialog on the remaining list after each discard.
 * The list shrinks until a restore, Later, a closed dialog or an empty list ends the loop. Each
 * row's thumbnail is set when its background future finishes, and copies still locked at the end
 * are unlocked so a later start can offer them again.
 */
#include "app/RecoveryDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/CommandGuard.h"
#include "common/ShownText.h"

namespace dotsmith::ui {

namespace {

// The file's name, its full path where that says more, and when the copy was written.
QString Describe(const LeftCopy& copy) {
    const QString document = ShownText(QString::fromStdString(copy.header.document));
    const QString name = QFileInfo(document).fileName();
    const QString written = QString("Last written %1").arg(QLocale().toString(copy.written, QLocale::ShortFormat));
    // A bare file name equals its own fileName, so the path line is left out: "a.png" gives two
    // lines, "/home/x/a.png" three.
    return name == document ? name + "\n" + written : name + "\n" + document + "\n" + written;
}

}  // namespace

RecoveryDialog::RecoveryDialog(const std::vector<LeftCopy>& copies, QWidget* parent) : QDialog(parent) {
    setObjectName("RecoveryDialog");
    setWindowTitle(tr("Recover Unsaved Paintings"));
    auto* intro = new QLabel(tr("Dotsmith ended before these paintings were saved. Restore one to go on with it, "
                                "discard it, or decide later."));
    intro->setWordWrap(true);
    list_ = new QListWidget;
    list_->setObjectName("RecoveryCopies");
    list_->setIconSize(QSize(RecoveryStore::kThumbnailSize, RecoveryStore::kThumbnailSize));
    // The item is made with list_ as its parent, which adds it to the list and lets the list own
    // it.
    for (const LeftCopy& copy : copies) ShowThumbnailWhenMade(copy, new QListWidgetItem(Describe(copy), list_));
    // Selects the first copy so Restore or Discard act at once without a click.
    list_->setCurrentRow(0);

    auto* box = new QDialogButtonBox;
    // The order must follow the Choice enum, because Button indexes buttons_ by the enum's value.
    const std::pair<Choice, QString> kButtons[] = {
        {Choice::Restore, tr("&Restore")}, {Choice::Discard, tr("&Discard")}, {Choice::Later, tr("&Later")}};
    for (const auto& [choice, caption] : kButtons) {
        QPushButton* button = box->addButton(caption, QDialogButtonBox::ActionRole);
        connect(button, &QPushButton::clicked, this, [this, choice] { Choose(choice); });
        buttons_.push_back(button);
    }
    // Restore is the default button, so Enter restores the selected copy.
    buttons_.front()->setDefault(true);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(Choice::Restore); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_);
    layout->addWidget(box);
    resize(480, 360);
}

void RecoveryDialog::ShowThumbnailWhenMade(const LeftCopy& copy, QListWidgetItem* item) {
    // The watcher and the connection both belong to the dialog, so a thumbnail that finishes after
    // the dialog is gone touches no item.
    auto* made = new QFutureWatcher<QImage>(this);
    connect(made, &QFutureWatcher<QImage>::finished, this,
            [made, item] { item->setIcon(QIcon(QPixmap::fromImage(made->result()))); });
    made->setFuture(copy.thumbnail);
}

int RecoveryDialog::Selected() const { return list_->currentRow(); }

// at() throws for an index outside the three buttons made above.
QPushButton* RecoveryDialog::Button(Choice choice) const { return buttons_.at(size_t(choice)); }

void RecoveryDialog::Choose(Choice choice) {
    chosen_ = choice;
    accept();
}

void OfferLeftCopies(QWidget* parent, const RecoveryStore& store,
                     const std::function<void(const QString&)>& restore) {
    LeftCopies left = store.ClaimLeftCopies();
    if (!left.damaged.isEmpty()) {
        QMessageBox::warning(parent, QObject::tr("Recover Unsaved Paintings"),
                             QObject::tr("These recovery copies could not be read:\n\n%1")
                                 .arg(left.damaged.join("\n")));
    }
    std::vector<LeftCopy>& copies = left.copies;
    while (!copies.empty()) {
        RecoveryDialog dialog(copies, parent);
        // Escape or the close box rejects the dialog, which ends the offer the same way Later
        // does.
        const bool answered = dialog.exec() == QDialog::Accepted;
        const int selected = dialog.Selected();
        if (!answered || dialog.Chosen() == RecoveryDialog::Choice::Later || selected < 0) break;
        LeftCopy& copy = copies[size_t(selected)];
        if (dialog.Chosen() == RecoveryDialog::Choice::Restore) {
            // A copy that cannot be opened after all stays for a later start.
            if (RunGuarded(parent, [&] { restore(copy.file); })) RecoveryStore::Remove(copy);
            break;
        }
        // A discarded copy is deleted and dropped from the list; the loop then shows a fresh
        // dialog on the rest, so with three copies, discarding the second brings back a dialog
        // with two.
        RecoveryStore::Remove(copy);
        copies.erase(copies.begin() + selected);
    }
    // The rest are kept for the next start: one painting is restored at a time.
    for (LeftCopy& copy : copies) {
        // A copy removed after its restore is already unlocked; this releases the ones never
        // answered and one whose restore failed.
        if (copy.lock->isLocked()) RecoveryStore::Release(copy);
    }
}

}  // namespace dotsmith::ui
