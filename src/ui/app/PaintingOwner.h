#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "canvas/PaintingDocument.h"

namespace dotsmith::ui {

class CanvasWidget;

// An edit shown over the painting and not yet part of it: a floating
// selection, a text box. Nothing of it reaches a save, a copy, an effect or
// the history until it is committed through the painting's owner.
class PendingEdit {
public:
    virtual ~PendingEdit() = default;
    // Puts the edit into the painting as one step.
    virtual void Commit() = 0;
    // Drops it, the painting as it was before it began.
    virtual void Cancel() = 0;
};

// The painting as the window's rooms reach it: the engine's document, the
// view that shows it, and signals for what must follow a change.
class PaintingOwner : public QObject {
    Q_OBJECT
public:
    PaintingOwner(CanvasHost* host, QObject* parent);

    PaintingDocument& Document() { return document_; }
    TkryDrawImage& Canvas() { return document_.Canvas(); }
    QString Name() const { return QString::fromStdString(document_.Name()); }
    // The view that shows the painting; set once it is made.
    void SetView(CanvasWidget& view) { view_ = &view; }
    CanvasWidget& View() { return *view_; }

    // Shows the picture's new pixels and records them as one step.
    void Refresh(const QString& stepName);
    // The same for an edit a tool of the window puts down (floating pixels,
    // a text box), after which the caption and the status follow at once.
    void CommitStep(const QString& stepName);
    void RecordStep(const QString& stepName = {});
    void ResetHistory();
    // A picture made or loaded under name, recorded as the step stepName.
    void Open(const Bitmap& picture, const QString& name, const QString& stepName);
    void Restore(const Bitmap& picture, const QString& name);
    void Undo();
    void Redo();
    // Undoes or redoes to the state after position steps, as one change.
    void GoToStep(size_t position);
    void Saved(const QString& path, const QString& stepName);

    // The edit open over the painting, if any; the owner does not own it.
    // Undo while one is open cancels it instead of undoing a step.
    void SetPendingEdit(PendingEdit* edit) { pending_ = edit; }
    bool HasPendingEdit() const { return pending_ != nullptr; }
    // Commits the open edit, so that what follows sees it in the painting.
    void CommitPendingEdit();
    void CancelPendingEdit();

signals:
    // A step was recorded or undone, or the history started over.
    void stepsChanged();
    // The name or the modified mark may read differently now.
    void documentChanged();

private:
    // A move through the history, given what changed since the last step;
    // the view and the window follow.
    void MoveInHistory(const std::function<void(Rect unrecorded)>& move);

    PaintingDocument document_;
    CanvasWidget* view_ = nullptr;
    PendingEdit* pending_ = nullptr;
};

}  // namespace dotsmith::ui
