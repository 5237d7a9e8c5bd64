// The presets of the backdrop window: the list, its context menu and the file.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

#include "backdrops/ZirovavQBF.h"
#include "core/Error.h"
#include "formats/registry/FileIO.h"

namespace dotsmith::ui {

namespace {

const char* const kNameBoxTitle = "Zirovav Quick Backdrops";
const char* const kNoSelection = "No item selected!";
const char* const kBadName = "A preset's name cannot contain \"=\" or a line break.";

}  // namespace

void TZirovavQBF::AddBackdrop1Click() {
    const std::optional<std::string> name = AskName("");
    if (!name || name->empty() || !AcceptName(*name)) return;
    int selected = qbpresets_->currentIndex();
    const int place = int(presets_.Add(BuildPreset(*name, parameters_)));
    if (selected >= place) ++selected;
    ShowPresets(selected);
    SavePresets();
}

void TZirovavQBF::DeleteBackdrop1Click() {
    const int selected = qbpresets_->currentIndex();
    if (selected < 0) return;
    presets_.Remove(size_t(selected));
    ShowPresets(-1);
    SavePresets();
}

// Cancel leaves the preset as it was, unlike an answer with its old name,
// which stores the current parameters under it.
void TZirovavQBF::UpdateBackdrop1Click() {
    const int selected = qbpresets_->currentIndex();
    if (selected < 0) {
        Tell(kNoSelection);
        return;
    }
    const std::optional<std::string> name = AskName(std::string(PresetName(presets_.Lines()[size_t(selected)])));
    if (!name || name->empty() || !AcceptName(*name)) return;
    presets_.Replace(size_t(selected), BuildPreset(*name, parameters_));
    ShowPresets(selected);
    SavePresets();
}

std::optional<std::string> TZirovavQBF::AskName(const std::string& proposal) {
    QInputDialog box(this);
    box.setObjectName("NameBox");
    box.setWindowTitle(kNameBoxTitle);
    box.setLabelText("Enter Name:");
    box.setTextValue(QString::fromStdString(proposal));
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue().toStdString();
}

bool TZirovavQBF::AcceptName(const std::string& name) {
    if (CanNamePreset(name)) return true;
    Tell(kBadName);
    return false;
}

void TZirovavQBF::ShowPresets(int selected) {
    const QSignalBlocker quiet(qbpresets_);
    qbpresets_->clear();
    for (const std::string& line : presets_.Lines()) {
        const std::string_view name = PresetName(line);
        qbpresets_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())), QString::fromStdString(line));
    }
    qbpresets_->setCurrentIndex(selected);
}

// A line that cannot be read is kept as it is and reported only when chosen.
void TZirovavQBF::LoadPresets() {
    presetsPlace_ = FindPresetsFile();
    if (presetsPlace_.read.isEmpty()) return;
    try {
        const std::vector<uint8_t> bytes = ReadFileBytes(presetsPlace_.read.toStdString(), kPresetsFileLimit);
        presets_ = ReadPresetsFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const Error& e) {
        Tell(e.what());
    }
    ShowPresets(-1);
}

// The list keeps its change when the file cannot be written; the file on
// disk stays as it was.
void TZirovavQBF::SavePresets() {
    const std::string text = presets_.FileText();
    try {
        QDir().mkpath(QFileInfo(presetsPlace_.write).absolutePath());
        WriteFileAtomically(presetsPlace_.write.toStdString(),
                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const Error& e) {
        Tell(e.what());
    }
}

}  // namespace dotsmith::ui
