/*
 * Sets up the shared pictures and fonts, then builds the windows and last the controller that
 * drives them. Each public pointer is filled as soon as its window exists, because the controller
 * is handed this object and reads its windows through those pointers. The destructor resets the
 * owners in the reverse of the order they were built.
 */
#include "app/program_windows.h"

#include "app/fonts.h"
#include "app/main_controller.h"
#include "app/pictures.h"
#include "app/tabout_box.h"
#include "app/tform1.h"
#include "dialogs/tfrm_add_node.h"
#include "dialogs/tfrm_config.h"
#include "dialogs/tfrm_goto.h"

namespace quillon {

ProgramWindows::ProgramWindows(Platform& platform)
{
    registerPictures();
    registerFontSubstitutes();
    form1_ = std::make_unique<TForm1>(platform, document_);
    Form1 = form1_.get();
    aboutBox_ = std::make_unique<TAboutBox>(Form1);
    AboutBox = aboutBox_.get();
    addNode_ = std::make_unique<TfrmAddNode>(Form1);
    frmAddNode = addNode_.get();
    goTo_ = std::make_unique<TFrmGoto>(Form1);
    FrmGoto = goTo_.get();
    config_ = std::make_unique<TfrmConfig>(Form1);
    frmConfig = config_.get();
    controller_ = std::make_unique<MainController>(platform, *this);
}

// The commands go first, then the child windows before the main window
// that parents them.
ProgramWindows::~ProgramWindows()
{
    controller_.reset();
    config_.reset();
    goTo_.reset();
    addNode_.reset();
    aboutBox_.reset();
    form1_.reset();
}

}  // namespace quillon
