// The pictures are compiled into the app library; a static library's
// resources must be registered before the first one is loaded.
#include "app/pictures.h"

#include <QtCore/qglobal.h>

static void registerQuillonPictures()
{
    Q_INIT_RESOURCE(quillon);
}

namespace quillon {

void registerPictures()
{
    static const bool registered = [] {
        registerQuillonPictures();
        return true;
    }();
    (void)registered;
}

}  // namespace quillon
