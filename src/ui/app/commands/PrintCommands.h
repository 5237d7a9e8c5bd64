#pragma once
#include "app/commands/CommandFamily.h"

class QPrinterInfo;

namespace dotsmith::ui {

class TMainForm;
class TPrintDlg;

// File > Print: the painting on a printer of the system's, one page a copy.
class PrintCommands : public CommandFamily {
    Q_OBJECT
public:
    explicit PrintCommands(TMainForm& window);
    std::vector<MenuCommand> MenuCommands() override;

    void FilePrintClick();
    void PrintPainting(const QPrinterInfo& printer, int copies);
    TPrintDlg& PrintDlg() { return *printDlg_; }

private:
    TMainForm& window_;
    TPrintDlg* printDlg_;
};

}  // namespace dotsmith::ui
