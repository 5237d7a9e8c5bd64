#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "adjust/Adjustments.h"
#include "selection/SelectionMask.h"
#include "common/LatestJob.h"

namespace dotsmith::ui {

class PaintingOwner;

// Shows an adjustment on the painting itself while its dialog is open. The
// painting as it was is kept aside; each setting is worked out from it off
// the window's thread, the newest setting winning, and put in the picture
// without recording a step. Commit records the result as one step; Restore
// (and the end of a preview that was neither) puts the painting back exactly,
// modified mark and all.
// The selection's coverage as the adjustments take it: nullptr for none.
const uint8_t* SelectedCoverage(const SelectionMask* selection);

class PaintingPreview : public QObject {
    Q_OBJECT
public:
    explicit PaintingPreview(PaintingOwner& owner, QObject* parent = nullptr);
    ~PaintingPreview() override;

    void Show(const AdjustSettings& settings);
    // The painting as it was, for comparing; a later Show shows the setting again.
    void ShowOriginal();
    void Commit(const AdjustSettings& settings, const QString& stepName);
    void Restore();

    // The painting as it was when the preview began.
    const Bitmap& Original() const { return *original_; }
    // Previews run off the window's thread; tests wait for them here.
    bool WaitUntilIdle() { return job_.WaitUntilIdle(); }

private:
    void PutInPicture(Bitmap& shown);

    PaintingOwner& owner_;
    std::shared_ptr<const Bitmap> original_;
    // With pixels selected, only those are adjusted, blended by the selection.
    std::shared_ptr<const SelectionMask> selection_;
    bool wasModified_;
    bool ended_ = false;
    LatestJob job_;
    // The picture a delivered preview replaced, reused by the next request
    // so that a 12-megapixel preview allocates nothing.
    std::shared_ptr<Bitmap> spare_;
};

}  // namespace dotsmith::ui
