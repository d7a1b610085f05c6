#pragma once
// The XML document object's parse of the editor's lines as a command's long
// step, shared by the commands that hand the text to the object.

#include <QString>

namespace quillon {

class LineList;
class LongWork;
class TXMLDocument;

// A store of its own, copied on the long step's thread: the XML document
// object keeps one and the editor the other, so that the first key after the
// command copies nothing and the window never waits for the copy.
LineList ownCopy(const LineList& lines);

// The lines handed to the XML document object and parsed (setXML, then
// setActive): on an object of its own, which takes `xmlDoc`'s place once the
// step is over, whatever its outcome, unless the user stopped it.
void parseInBackground(LongWork& work, const QString& doing, const LineList& lines, TXMLDocument& xmlDoc);

}  // namespace quillon
