#pragma once
// The one bridge between a document's bytes and Qt's text: the clipboard,
// typed keys, the search field, error boxes and scripts cross it, read and
// written by the document's character set.

#include "text/char_set.h"

#include <QString>

#include <string>
#include <string_view>

namespace quillon {

QString qtTextOf(CharSet set, std::string_view bytes);
// Characters the set cannot hold become "?" in an 8-bit document.
std::string bytesOf(CharSet set, const QString& text);

}  // namespace quillon
