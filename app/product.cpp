/*
 * Turns the product's name, version and application id into QStrings, decoding the name's bytes as
 * UTF-8.
 */
#include "app/product.h"

namespace quillon {

QString productName()
{
    return QString::fromUtf8(kProductName.data(), static_cast<qsizetype>(kProductName.size()));
}

QString productVersion()
{
    return QStringLiteral(QUILLON_VERSION);
}

QString applicationId()
{
    return QStringLiteral("io.github.quillon.Quillon");
}

}  // namespace quillon
