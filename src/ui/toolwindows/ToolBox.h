#pragma once
#include <QWidget>
#include <span>

#include "toolwindows/ToolGlyphs.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace dotsmith::ui {

class TMainForm;

// One variant a split button offers in its menu.
struct ToolVariant {
    ToolGlyph glyph;
    const char* tool;   // the name written into the canvas's Shape
    const char* entry;  // the menu entry's caption
    const char* hint;
    char key;  // picks the variant from anywhere in the program
};

// The floating tool box: four buttons, three of them split buttons whose menu
// picks a variant that the button then shows and repeats. Every choice goes
// to the main window's SelectTool and ends with its UpdateProg.
class TToolBox : public QWidget {
    Q_OBJECT
public:
    explicit TToolBox(TMainForm& mainForm);

    // sender is the button clicked or one of its menu's entries.
    void MbPencilClick(QObject* sender);
    void MbLineClick(QObject* sender);
    void MbRectangleClick(QObject* sender);
    void MbConeClick(QObject* sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A button's tip is its hint and the key of the tool it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A split button remembers its variant as the glyph and hint it shows.
    struct SplitButton {
        QToolButton* button = nullptr;
        QMenu* menu = nullptr;
        std::span<const ToolVariant> variants;
        ToolGlyph glyph{};
    };

    void FormCreate();
    void FormClose();
    QToolButton* AddButton(const char* name, ToolGlyph glyph, const char* hint);
    void AddSplitButton(SplitButton& split, const char* name, const char* menuName,
                        std::span<const ToolVariant> variants, void (TToolBox::*handler)(QObject*));
    void ShowVariant(SplitButton& split, const ToolVariant& variant);
    void SplitButtonClick(SplitButton& split, QObject* sender);
    QString ShownTip(QToolButton* button) const;

    TMainForm& mainForm_;
    QToolBar* shapeBar_ = nullptr;
    QToolButton* mbPencil_ = nullptr;
    SplitButton mbLine_;
    SplitButton mbRectangle_;
    SplitButton mbCone_;
};

}  // namespace dotsmith::ui
