#pragma once
// The desktop's print queue (CUPS): a finished file of pages goes to a
// printer as one job.

#include <QString>

namespace quillon {

// Queues the PDF file on the named printer as a job titled `title`; throws
// std::runtime_error with the print system's reason when it refuses.
void queuePrintFile(const QString& printerName, const QString& pdfPath, const QString& title);

}  // namespace quillon
