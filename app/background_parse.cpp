// The XML document object's parse as a command's long step.
#include "app/background_parse.h"

#include "app/long_work.h"
#include "text/background_release.h"
#include "text/line_list.h"
#include "text/work_progress.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_document.h"

#include <memory>

namespace quillon {

// Gives the step a fresh document to fill and swaps contents with the caller's one only after the
// step has ended, so xmlDoc stays untouched while it runs. A step that fails is swapped in too; a
// cancelled one is not.
void runOnOwnDocument(LongWork& work, const QString& doing, std::uint64_t total, TXMLDocument& xmlDoc,
                      const std::function<void(TXMLDocument&)>& step)
{
    std::unique_ptr<TXMLDocument> own = xmlDoc.emptyWithSettings();
    const ReleaseAtScopeEnd release(own);
    try {
        work.run(doing, total, [&step, &own] { step(*own); });
    } catch (const WorkCancelled&) {
        // Caught ahead of the catch-all, which would swap in the half-built document.
        throw;
    } catch (...) {
        xmlDoc.swap(*own);
        throw;
    }
    xmlDoc.swap(*own);
}

void parseInBackground(LongWork& work, const QString& doing, const LineList& lines, TXMLDocument& xmlDoc)
{
    runOnOwnDocument(work, doing, sizeAsSource(lines), xmlDoc, [&lines](TXMLDocument& parsed) {
        parsed.setXML(lines);
        parsed.setActive(true);
    });
}

}  // namespace quillon
