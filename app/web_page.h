#pragma once
// The maker's web page: the caption of both link labels and the address they open.

#include <QString>

namespace quillon {

inline QString webPageAddress()
{
    return QStringLiteral("https://quillon.example");
}

}  // namespace quillon
