// The main of the widget tests: a QApplication on the offscreen platform,
// a state folder of their own, and for those that parse XML, libxml2 set up once as the program's main
// sets it up.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef QUILLON_TEST_LIBXML_SESSION
#include "xmldoc/libxml_session.h"
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    // Recovery copies and recent files of this run stay apart from the
    // user's and from other runs: the windows a test makes neither find nor
    // leave any elsewhere.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
#ifdef QUILLON_TEST_LIBXML_SESSION
    quillon::LibxmlSession libxml;
#endif
    return RUN_ALL_TESTS();
}
