#include "platform/qt_text.h"

#include "text/char_set_conversion.h"

namespace quillon {

QString qtTextOf(CharSet set, std::string_view bytes)
{
    // Copied unit by unit: QString::fromUtf16 would take a leading byte order
    // mark for a signature and drop it.
    const std::u16string units = decodeToUtf16(set, bytes);
    return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::string bytesOf(CharSet set, const QString& text)
{
    return encodeFromUtf16(set, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<std::size_t>(text.size())));
}

}  // namespace quillon
