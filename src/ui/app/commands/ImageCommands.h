#pragma once
#include "app/commands/CommandFamily.h"

namespace dotsmith::ui {

class TFormAttributes;
class TFormFlipRot;
class TMainForm;

// Edit's cut, copy and paste through the clipboard, and Image: resize,
// backdrop, effects, flip and rotate. Each change is one undo step.
class ImageCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit ImageCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    // Opens the clipboard's picture as a new painting, after the save question.
    void EditPasteAsNewClick();
    void Attributes1Click();
    void FlipRotate1Click();
    void ImageEffectsClick();
    void ImageBackgroundClick();

    TFormAttributes& FormAttributes() { return *formAttributes_; }
    TFormFlipRot& FormFlipRot() { return *formFlipRot_; }

private:
    void ResizeOrStretch(int width, int height, bool stretch);
    void ResizeFloatingClick();

    TMainForm& window_;
    TFormAttributes* formAttributes_;
    TFormFlipRot* formFlipRot_;
};

}  // namespace dotsmith::ui
