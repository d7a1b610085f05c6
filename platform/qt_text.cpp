#include "platform/qt_text.h"

#include "text/char_set_conversion.h"

namespace quillon {

QString qtTextOf(CharSet set, std::string_view bytes)
{
    // Decoded straight into the string's own units: QString::fromUtf16 would
    // take a leading byte order mark for a signature and drop it.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    const std::size_t units = decodeToUtf16(set, bytes, reinterpret_cast<char16_t*>(text.data()));
    text.resize(static_cast<qsizetype>(units));
    return text;
}

std::string bytesOf(CharSet set, const QString& text)
{
    return encodeFromUtf16(set, std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<std::size_t>(text.size())));
}

}  // namespace quillon
