#pragma once
// The document and the program's five windows, created once at start-up in
// this order: the document (which outlives them all), the main window, the About box, the Add Node window, the Go to
// window and the document configuration dialog. They live until the program ends. The main window's commands are built
// once all five exist.

#include "app/document.h"

#include <memory>

namespace quillon {

class MainController;
class Platform;
class TAboutBox;
class TForm1;
class TFrmGoto;
class TfrmAddNode;
class TfrmConfig;

class ProgramWindows {
public:
    explicit ProgramWindows(Platform& platform);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    TForm1* Form1 = nullptr;
    TAboutBox* AboutBox = nullptr;
    TfrmAddNode* frmAddNode = nullptr;
    TFrmGoto* FrmGoto = nullptr;
    TfrmConfig* frmConfig = nullptr;

    MainController& controller() { return *controller_; }
    Document& document() { return document_; }

private:
    Document document_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TfrmAddNode> addNode_;
    std::unique_ptr<TFrmGoto> goTo_;
    std::unique_ptr<TfrmConfig> config_;
    std::unique_ptr<MainController> controller_;
};

}  // namespace quillon
