#include "app/product.h"

namespace quillon {

QString productName()
{
    return QStringLiteral("Quillon");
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
