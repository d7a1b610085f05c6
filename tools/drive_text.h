#pragma once
// Text as quillon-drive prints and reads it: bytes outside printable ASCII
// as \xNN, a backslash as \\, a double quote as \"; command words split at
// spaces, with double quotes around a word that holds spaces.

#include <QString>
#include <QStringList>

#include <string_view>

namespace quillon {

QString escapeBytes(std::string_view bytes);
// Text of the program (a caption, a message): its UTF-8 bytes as
// escapeBytes prints them.
QString escapeText(const QString& text);
// A message box's text: CR LF (and a lone LF) as \n, the rest as escapeBytes
// does with the UTF-8 bytes of the text.
QString escapeBoxText(const QString& text);
// Text with its line breaks and tabs kept visible: CR, LF and tab as \r,
// \n and \t, the rest as escapeBytes does with the UTF-8 bytes.
QString escapeControls(const QString& text);
// Undoes \n, \r, \t, \\, \" and \xNN escapes, into UTF-8 text.
QString unescape(const QString& text);
// Splits a command's arguments at spaces; "..." keeps spaces in one word.
QStringList splitWords(const QString& text);
// The text of a command that takes the rest of its line: a single word in
// double quotes gives that word, anything else the rest as it stands; the
// escapes apply either way.
QString textArgument(const QString& rest);

}  // namespace quillon
