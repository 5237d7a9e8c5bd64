/*
 * Runs cut, copy and paste, Paste as New Picture, and the Image menu's resize, background, effects
 * and flip/rotate. When a selection exists, the clipboard commands go to the selection commands.
 * When pixels float, resize and flip/rotate work on the floating pixels. Otherwise the whole
 * painting is changed, and a single Refresh records the change as one step named after the
 * command. Pending edits are committed first so that each command sees the painting as it is
 * shown.
 */
#include "app/commands/ImageCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include "app/FormAttributes.h"
#include "app/FormFlipRot.h"
#include "app/MainForm.h"
#include "app/commands/FileCommands.h"
#include "app/commands/SelectCommands.h"
#include "canvas/PaintingDocument.h"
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
        {MenuName::Edit, 65, "Paste as &New Picture", "EditPasteAsNew", [this] { EditPasteAsNewClick(); }, {},
         {QKeySequence("Ctrl+Alt+V")}},
        {MenuName::Image, 10, "&Resize", "Attributes1", [this] { Attributes1Click(); }, P::Resize},
        {MenuName::Image, 20, "-"},
        {MenuName::Image, 30, "&Background", "ImageBackground", [this] { ImageBackgroundClick(); }, P::Background,
         {QKeySequence("Ctrl+B")}},
        {MenuName::Image, 40, "&Effects", "ImageEffects", [this] { ImageEffectsClick(); }, P::Effects,
         {QKeySequence("Ctrl+E")}},
        {MenuName::Image, 50, "&Flip/Rotate", "FlipRotate1", [this] { FlipRotate1Click(); }, P::FlipRotate},
    };
}

void ImageCommands::ImageEffectsClick() {
    window_.Owner().CommitPendingEdit();
    window_.Painting().ShowEffects();
}

void ImageCommands::ImageBackgroundClick() {
    window_.Owner().CommitPendingEdit();
    window_.Painting().ShowBackdrops();
}

// With a selection, the clipboard commands work on it; without, on the whole painting.
void ImageCommands::EditCopyClick() {
    window_.Owner().CommitPendingEdit();
    // A void call is returned so that the whole-painting branch is skipped.
    if (window_.Selections().HasSelection()) return window_.Selections().CopySelection();
    PutPictureOnClipboard(window_.Painting().Picture());
}

void ImageCommands::EditCutClick() {
    window_.Owner().CommitPendingEdit();
    if (window_.Selections().HasSelection()) return window_.Selections().CutSelection();
    // Cut without a selection copies the whole painting, turns it white, and records that as one
    // EditCut step.
    EditCopyClick();
    WhitenPainting(window_.Painting());
    window_.Owner().Refresh(window_.CommandStepName("EditCut"));
}

void ImageCommands::EditPasteClick() {
    // The clipboard is read before the commit, so with no picture on it a pending edit is left
    // open.
    const std::optional<Bitmap> picture = PictureOnClipboard();
    if (!picture) return;
    window_.Owner().CommitPendingEdit();
    if (window_.Selections().HasSelection()) {
        // The floating paste also gets the clipboard's own image alongside the converted bitmap.
        return window_.Selections().PasteFloating(*picture, QApplication::clipboard()->image());
    }
    PasteAtOrigin(window_.Painting(), *picture);
    window_.Owner().Refresh(window_.CommandStepName("EditPaste"));
}

void ImageCommands::EditPasteAsNewClick() {
    const std::optional<Bitmap> picture = PictureOnClipboard();
    // Unlike Paste, which does nothing when the clipboard is empty, this command reports the empty
    // clipboard as an error.
    if (!picture) throw Error("The clipboard holds no picture.");
    if (!window_.Files().AskToSave()) return;
    window_.Owner().Open(*picture, kNewPainting, window_.CommandStepName("EditPasteAsNew"));
    window_.UpdateProg();
}

namespace {

void CheckNewSize(int64_t width, int64_t height) {
    // For example, 0 by 100 is refused here, before CheckPictureSize applies its own limits.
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

// Floating pixels are stretched to the size asked instead of the painting.
void ImageCommands::ResizeFloatingClick() {
    TFormAttributes& dialog = *formAttributes_;
    const FloatPlacement& placement = window_.Selections().Tools().Floating().Placement();
    // The fractional size of the floating pixels is rounded for the dialog, so 12.6 by 40.2
    // becomes 13 by 40.
    dialog.Size().Prefill(int(std::lround(placement.width)), int(std::lround(placement.height)));
    if (dialog.exec() == QDialog::Rejected) return;
    // If neither a custom size nor a preset is chosen, nothing changes.
    if (dialog.CustomChosen()) {
        const int64_t width = dialog.Size().WidthPixels();
        const int64_t height = dialog.Size().HeightPixels();
        CheckNewSize(width, height);
        window_.Selections().ResizeFloating(int(width), int(height));
    } else if (const auto preset = dialog.PresetSize()) {
        window_.Selections().ResizeFloating(preset->width(), preset->height());
    }
}

void ImageCommands::Attributes1Click() {
    if (window_.Selections().Floating()) return ResizeFloatingClick();
    TFormAttributes& dialog = *formAttributes_;
    dialog.Size().Prefill(window_.Painting().Width(), window_.Painting().Height());
    if (dialog.exec() == QDialog::Rejected) return;
    // The busy pointer lasts to the end of the method, and that includes any throw.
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
            // The width is checked against the current height before the height is read, so a bad
            // width throws with nothing changed.
            CheckNewSize(width, window_.Painting().Height());
            // A width that reads is set even when the height then does not.
            int64_t height = 0;
            try {
                height = size.HeightPixels();
            } catch (const Error&) {
                // If the height cannot be read, the new width is still applied at the current
                // height and recorded as a step, then the error is rethrown to be shown.
                ResizeOrStretch(int(width), window_.Painting().Height(), false);
                window_.Owner().Refresh(window_.CommandStepName("Attributes1"));
                throw;
            }
            CheckNewSize(width, height);
            ResizeOrStretch(int(width), int(height), false);
        }
    } else if (const auto preset = dialog.PresetSize()) {
        // For a preset size, the stretch choice decides between scaling the pixels and resizing
        // the canvas.
        ResizeOrStretch(preset->width(), preset->height(), dialog.StretchChosen());
    }
    window_.Owner().Refresh(window_.CommandStepName("Attributes1"));
}

void ImageCommands::FlipRotate1Click() {
    if (formFlipRot_->exec() == QDialog::Rejected) return;
    const BusyPointer busy;
    if (window_.Selections().Floating()) {
        // Floating pixels are turned without a Refresh here, so no Attributes-style step is
        // recorded from this method.
        return window_.Selections().FlipOrRotateFloating(formFlipRot_->Operation().toStdString());
    }
    FlipOrRotate(window_.Painting(), formFlipRot_->Operation().toStdString());
    window_.Owner().Refresh(window_.CommandStepName("FlipRotate1"));
}

}  // namespace dotsmith::ui
