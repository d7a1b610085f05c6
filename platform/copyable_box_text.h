#pragma once
// A message box whose text the user can select with the mouse or the keys
// and copy: Ctrl+C copies the selection, or the whole text when nothing in
// it is selected, so an error can be pasted into a report or a search.

class QMessageBox;

namespace quillon {

void makeTextCopyable(QMessageBox& box);

}  // namespace quillon
