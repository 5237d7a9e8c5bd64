/*
 * Turns the Save As dialog's answer into a path and the picture writer that saves it.
 * AskSaveTarget opens the dialog on the filter of the painting's own extension, in its folder or
 * else the last used one. ChooseSaveTarget then keeps a typed extension whose writer the dialog
 * lists, or else puts the chosen filter's first extension on the name. Filter positions double as
 * indices into ListedWriters, so SaveDialogFilters and ListedWriters must keep the same order.
 */
#include "app/commands/SaveTarget.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "app/RecentFiles.h"
#include "common/PictureDialogs.h"

namespace dotsmith::ui {

namespace {

// The writers the save dialog lists, in the order of its filters.
std::vector<const PictureWriter*> ListedWriters() {
    std::vector<const PictureWriter*> listed;
    for (const PictureWriter& writer : PictureWriters()) {
        if (writer.listed) listed.push_back(&writer);
    }
    return listed;
}

// The save dialog's entry of the format that path's extension names; -1
// when the dialog lists none for it.
int EntryOf(const QString& path) {
    const PictureWriter* writer = WriterByExtension(path.toStdString());
    const std::vector<const PictureWriter*> listed = ListedWriters();
    const auto found = std::find(listed.begin(), listed.end(), writer);
    // A path with no known extension (null writer) and one whose writer is not listed both give
    // -1.
    return writer && found != listed.end() ? int(found - listed.begin()) : -1;
}

SaveTarget ChooseSaveTarget(const QString& typed, int chosenEntry) {
    const std::vector<const PictureWriter*> listed = ListedWriters();
    if (const int typedEntry = EntryOf(typed); typedEntry >= 0) return {typed, listed[size_t(typedEntry)]};
    // indexOf gives -1 when the selected filter is not in the list, and the clamp turns that into
    // the first entry.
    const PictureWriter* writer = listed[size_t(std::clamp<int>(chosenEntry, 0, int(listed.size()) - 1))];
    const QFileInfo info(typed);
    // The text after the last dot goes with its dot: with a first extension of png, "cat.txt" and
    // "cat" both become "cat.png".
    const QString base = info.suffix().isEmpty() ? typed : typed.left(typed.size() - info.suffix().size() - 1);
    return {base + "." + QString::fromUtf8(writer->extensions.front()), writer};
}

}  // namespace

bool FolderExists(const QString& path) { return QFileInfo(path).absoluteDir().exists(); }

std::optional<SaveTarget> AskSaveTarget(QWidget* parent, const QString& documentName, bool named) {
    QFileDialog dialog(parent, QObject::tr("Save As"));
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    AddPicturePreview(dialog);
    // The name is checked once its extension is settled, by the caller.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = SaveDialogFilters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(std::max(0, named ? EntryOf(documentName) : 0)));
    // A full path opens the dialog in that folder; otherwise only the bare name is offered, in the
    // last used folder.
    if (named && FolderExists(documentName)) {
        dialog.selectFile(documentName);
    } else {
        dialog.setDirectory(RecentFiles::LastFolder());
        if (named) dialog.selectFile(QFileInfo(documentName).fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return ChooseSaveTarget(dialog.selectedFiles().first(), int(filters.indexOf(dialog.selectedNameFilter())));
}

}  // namespace dotsmith::ui
