# The targets built on Qt Widgets: moc for their QObject classes, and the Qt
# headers most of their files include, precompiled once for all of them.
include(${CMAKE_CURRENT_LIST_DIR}/QuillonPrecompiledHeaders.cmake)

# The Qt and standard headers the windows and their tests use most. Parsing
# them is most of the compile time of a file that uses Qt.
set(QUILLON_QT_PRECOMPILED_HEADERS
  <QAbstractScrollArea> <QAction> <QApplication> <QColor> <QDialog> <QDir>
  <QFile> <QFileInfo> <QFont> <QHash> <QKeyEvent> <QLabel> <QLineEdit>
  <QMouseEvent> <QPainter> <QPixmap> <QPushButton> <QScrollBar> <QString>
  <QStringList> <QWidget>
  <functional> <memory> <optional> <string> <string_view> <vector>)

# quillon_qt_target(TARGET): TARGET links Qt6::Widgets.
function(quillon_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  # Code moc writes is not ours to mend: its warnings never fail the build.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    PROPERTIES COMPILE_OPTIONS -Wno-error)
  if(NOT TARGET quillon_qt_precompiled)
    quillon_precompiled_headers(quillon_qt_precompiled LIBS Qt6::Widgets
      HEADERS ${QUILLON_QT_PRECOMPILED_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM quillon_qt_precompiled)
endfunction()
