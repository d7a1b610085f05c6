#pragma once
// The words of the box shown when an edit or a command runs out of memory:
// "There is not enough memory to paste the text". The edit or command is not
// applied and the program goes on.

#include <QString>

namespace quillon {

// `what` says what could not be done: "type here", "format the document".
QString notEnoughMemoryText(const QString& what);

// What a command of the main window does, by its control's name, in words
// for that box ("ToolButton2": "format the document").
QString commandInWords(const QString& controlName);

}  // namespace quillon
