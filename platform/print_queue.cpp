// Queues files of pages through CUPS, as the desktop's print dialogs do.
#include "platform/print_queue.h"

#include <cups/cups.h>

#include <stdexcept>
#include <string>

namespace quillon {

void queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title)
{
    const QByteArray printer = printerName.toLocal8Bit();
    const QByteArray file = pdfPath.toLocal8Bit();
    const QByteArray name = title.toUtf8();
    // No options: the printer's own defaults (paper, sides, copies) apply,
    // and the file's pages already have the printer's paper size.
    if (cupsPrintFile(printer.constData(), file.constData(), name.constData(), 0, nullptr) == 0) {
        throw std::runtime_error("The printer \"" + printerName.toStdString() +
                                 "\" did not take the print job: " + std::string(cupsLastErrorString()));
    }
}

}  // namespace quillon
