#include "app/commands/ImageCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include "app/FormAttributes.h"
#include "app/FormFlipRot.h"
#include "app/MainForm.h"
#include "common/ProgressRunner.h"
#include "canvas/PaintingCommands.h"
#include "common/BitmapImage.h"
#include "common/ClipboardPicture.h"
#include "core/Error.h"

namespace dotsmith::ui {

ImageCommands::ImageCommands(TMainForm& window)
    : CommandFamily(&window),
      window_(window),
      formAttributes_(new TFormAttributes(&window)),
      formFlipRot_(new TFormFlipRot(&window)) {}

std::vector<MenuCommand> ImageCommands::MenuCommands() {
    using P = MenuPicture;
    return {
        {MenuName::Edit, 40, "&Cut", "EditCut", [this] { EditCutClick(); }, P::Cut, {QKeySequence::Cut}},
        {MenuName::Edit, 50, "C&opy", "EditCopy", [this] { EditCopyClick(); }, P::Copy, {QKeySequence::Copy}},
        {MenuName::Edit, 60, "&Paste", "EditPaste", [this] { EditPasteClick(); }, P::Paste, {QKeySequence::Paste}},
        {MenuName::Image, 10, "&Resize", "Attributes1", [this] { Attributes1Click(); }, P::Resize},
        {MenuName::Image, 20, "-"},
        {MenuName::Image, 30, "&Background", "ImageBackground", [this] { ImageBackgroundClick(); }, P::Background,
         {QKeySequence("Ctrl+B")}},
        {MenuName::Image, 40, "&Effects", "ImageEffects", [this] { ImageEffectsClick(); }, P::Effects,
         {QKeySequence("Ctrl+E")}},
        {MenuName::Image, 50, "&Flip/Rotate", "FlipRotate1", [this] { FlipRotate1Click(); }, P::FlipRotate},
    };
}

void ImageCommands::ImageEffectsClick() { window_.Painting().ShowEffects(); }
void ImageCommands::ImageBackgroundClick() { window_.Painting().ShowBackdrops(); }

void ImageCommands::EditCopyClick() { PutPictureOnClipboard(window_.Painting().Picture()); }

void ImageCommands::EditCutClick() {
    EditCopyClick();
    WhitenPainting(window_.Painting());
    window_.Owner().Refresh(window_.CommandStepName("EditCut"));
}

void ImageCommands::EditPasteClick() {
    const std::optional<Bitmap> picture = PictureOnClipboard();
    if (!picture) return;
    PasteAtOrigin(window_.Painting(), *picture);
    window_.Owner().Refresh(window_.CommandStepName("EditPaste"));
}

namespace {

void CheckNewSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) throw Error("A painting needs a width and a height of at least 1 pixel.");
    CheckPictureSize(width, height);
}

}  // namespace

void ImageCommands::ResizeOrStretch(int width, int height, bool stretch) {
    if (stretch) {
        Stretch(window_.Painting(), width, height);
    } else {
        window_.Painting().Canvas().SetSize(width, height);
    }
}

void ImageCommands::Attributes1Click() {
    TFormAttributes& dialog = *formAttributes_;
    dialog.Size().Prefill(window_.Painting().Width(), window_.Painting().Height());
    if (dialog.exec() == QDialog::Rejected) return;
    const BusyPointer busy;
    if (dialog.CustomChosen()) {
        SizeEditor& size = dialog.Size();
        if (dialog.StretchChosen()) {
            const int64_t height = size.HeightPixels();
            const int64_t width = size.WidthPixels();
            CheckNewSize(width, height);
            ResizeOrStretch(int(width), int(height), true);
        } else {
            const int64_t width = size.WidthPixels();
            CheckNewSize(width, window_.Painting().Height());
            // A width that reads is set even when the height then does not.
            int64_t height = 0;
            try {
                height = size.HeightPixels();
            } catch (const Error&) {
                ResizeOrStretch(int(width), window_.Painting().Height(), false);
                window_.Owner().Refresh(window_.CommandStepName("Attributes1"));
                throw;
            }
            CheckNewSize(width, height);
            ResizeOrStretch(int(width), int(height), false);
        }
    } else if (const auto preset = dialog.PresetSize()) {
        ResizeOrStretch(preset->width(), preset->height(), dialog.StretchChosen());
    }
    window_.Owner().Refresh(window_.CommandStepName("Attributes1"));
}

void ImageCommands::FlipRotate1Click() {
    if (formFlipRot_->exec() == QDialog::Rejected) return;
    const BusyPointer busy;
    FlipOrRotate(window_.Painting(), formFlipRot_->Operation().toStdString());
    window_.Owner().Refresh(window_.CommandStepName("FlipRotate1"));
}

}  // namespace dotsmith::ui
