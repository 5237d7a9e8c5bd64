/*
 * Shows an adjustment live on the picture and undoes it when asked. The constructor copies the
 * picture, the selection and the modified mark. Show queues work on a LatestJob that computes the
 * result from that copy into a reusable bitmap and delivers it into the picture. Commit or Restore
 * ends the preview: each sets ended_, waits for the job, then writes the final picture. Deliveries
 * after the end are dropped, and the destructor restores the painting when neither was called.
 */
#include "adjust/PaintingPreview.h"

#include "app/PaintingOwner.h"
#include "canvas/CanvasWidget.h"

namespace dotsmith::ui {

const uint8_t* SelectedCoverage(const SelectionMask* selection) {
    // An empty selection counts as none, so the whole picture is adjusted.
    return selection && !selection->IsEmpty() ? selection->Row(0) : nullptr;
}

PaintingPreview::PaintingPreview(PaintingOwner& owner, QObject* parent)
    : QObject(parent),
      owner_(owner),
      original_(std::make_shared<const Bitmap>(owner.Canvas().Picture())),
      selection_(owner.Document().HasSelection() ? std::make_shared<const SelectionMask>(owner.Document().Selection()) : nullptr),
      wasModified_(owner.Canvas().Picture().Modified()) {}

PaintingPreview::~PaintingPreview() {
    if (!ended_) Restore();
}

void PaintingPreview::Show(const AdjustSettings& settings) {
    std::shared_ptr<Bitmap> result = spare_ ? std::move(spare_) : std::make_shared<Bitmap>();
    // The work captures a copy of the settings and shared owners of the original, selection and
    // result, so while it runs it reads none of the dialog's state.
    job_.Request([this, settings, result, original = original_, selection = selection_]() -> LatestJob::Deliver {
        ApplyAdjustment(settings, *original, *result, SelectedCoverage(selection.get()));
        return [this, result] {
            if (ended_) return;
            PutInPicture(*result);
            // After an exchange, result holds the picture's previous pixels, and it is kept for
            // the next Show to reuse.
            spare_ = result;
        };
    });
}

// Exchanging keeps the picture's memory in use and allocates nothing; the
// picture's old pixels go to the spare bitmap.
void PaintingPreview::PutInPicture(Bitmap& shown) {
    Bitmap& picture = owner_.Canvas().Picture();
    const bool sameSize = shown.Width() == picture.Width() && shown.Height() == picture.Height();
    if (sameSize) picture.Exchange(shown);
    else picture.Assign(shown);
    // The transparency is reapplied from the original after the swap, so the preview keeps the
    // painting's transparency.
    picture.SetTransparent(original_->Transparent());
    picture.SetTransparentColor(original_->TransparentColor());
    owner_.View().RefreshFromPicture();
}

void PaintingPreview::ShowOriginal() {
    job_.WaitUntilIdle();
    owner_.Canvas().Picture().Assign(*original_);
    owner_.View().RefreshFromPicture();
}

void PaintingPreview::Commit(const AdjustSettings& settings, const QString& stepName) {
    // ended_ is set before waiting so that a delivery arriving meanwhile is dropped. The final
    // result is then computed again on this thread from the original, not taken from the preview.
    ended_ = true;
    job_.WaitUntilIdle();
    try {
        ApplyAdjustment(settings, *original_, owner_.Canvas().Picture(), SelectedCoverage(selection_.get()));
    } catch (...) {
        Restore();
        throw;
    }
    owner_.Refresh(stepName);
}

void PaintingPreview::Restore() {
    ended_ = true;
    job_.WaitUntilIdle();
    Bitmap& picture = owner_.Canvas().Picture();
    picture.Assign(*original_);
    owner_.View().RefreshFromPicture();
    // The mark is set last, so the picture ends with the one it had when the preview began.
    picture.SetModified(wasModified_);
}

}  // namespace dotsmith::ui
