// The main of the core tests that parse XML: libxml2 set up once, as the
// program's main sets it up, then every test.
#include "xmldoc/libxml_session.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    quillon::LibxmlSession libxml;
    return RUN_ALL_TESTS();
}
