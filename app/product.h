#pragma once
// The product's name and version: the one home of what the window
// captions, the boxes' title, the About box and --version show.

#include "app/product_name.h"

#include <QString>

namespace quillon {

// kProductName as a QString.
QString productName();
// "1.03": the project's version in the top CMakeLists.txt.
QString productVersion();
// The application's id: the name of its desktop entry and AppStream
// metainfo files, and what Qt is told the desktop file is called.
QString applicationId();

}  // namespace quillon
