#pragma once
// The XML document object's parse of the editor's lines as a command's long
// step, shared by the commands that hand the text to the object.

#include <QString>

#include <cstdint>
#include <functional>

namespace quillon {

class LineList;
class LongWork;
class TXMLDocument;

// Runs `step` as a long step on an XML document object of its own, made
// with `xmlDoc`'s settings, which takes `xmlDoc`'s place once the step is
// over, whatever its outcome, unless the user stopped it. The object left
// over, the old one or the one stopped, is freed off the window's thread.
void runOnOwnDocument(LongWork& work, const QString& doing, std::uint64_t total, TXMLDocument& xmlDoc,
                      const std::function<void(TXMLDocument&)>& step);

// That, with the step that hands the lines to the object and parses them
// (setXML, then setActive).
void parseInBackground(LongWork& work, const QString& doing, const LineList& lines, TXMLDocument& xmlDoc);

}  // namespace quillon
