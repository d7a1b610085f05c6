#pragma once
// A command as the command runner runs it: its work, and what it does in
// words for the box shown when it runs out of memory.

#include "platform/memory_message.h"

#include <QString>

#include <functional>
#include <utility>

namespace quillon {

struct Command {
    QString inWords;  // "format the document"
    std::function<void()> work;
};

// The command of a named control ("ToolButton2"); a control the words do not
// know is "carry out the command".
inline Command controlCommand(const QString& controlName, std::function<void()> work)
{
    return {commandInWords(controlName), std::move(work)};
}

}  // namespace quillon
