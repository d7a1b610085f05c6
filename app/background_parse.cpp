// The XML document object's parse as a command's long step.
#include "app/background_parse.h"

#include "app/long_work.h"
#include "text/line_list.h"
#include "text/work_progress.h"
#include "xmldoc/text_source.h"
#include "xmldoc/xml_document.h"

#include <memory>

namespace quillon {

LineList ownCopy(const LineList& lines)
{
    LineList copy = lines;
    copy.unshare();
    return copy;
}

void parseInBackground(LongWork& work, const QString& doing, const LineList& lines, TXMLDocument& xmlDoc)
{
    std::unique_ptr<TXMLDocument> parsed = xmlDoc.emptyWithSettings();
    try {
        work.run(doing, sizeAsSource(lines), [&lines, &parsed] {
            parsed->setXML(ownCopy(lines));
            parsed->setActive(true);
        });
    } catch (const WorkCancelled&) {
        throw;
    } catch (...) {
        xmlDoc.swap(*parsed);
        throw;
    }
    xmlDoc.swap(*parsed);
}

}  // namespace quillon
