#pragma once
// The failures of the XML document services and the record of the last parse.

#include <stdexcept>
#include <string>

namespace quillon {

// A failure of the document object itself: no active document, a name the
// parser refuses, an encoding nobody knows, a file that cannot be written.
class EXMLDocError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Outcome of the last parse. errorCode is 0 after a successful parse; line
// and linePos count from 1. srcText is the line of the parsed text where the
// error was found, in the bytes of that text (8-bit for the XML text, UTF-8
// for a text parsed as Unicode).
struct ParseErrorRecord {
    int errorCode = 0;
    int line = 0;
    int linePos = 0;
    std::string srcText;
    std::string reason;
};

// A parse that failed. what() is the reason, CR LF, "Line: N", CR LF and the
// first 40 characters of the source line.
class EDOMParseError : public std::runtime_error {
public:
    // sourceIsUtf8: the record's source text is UTF-8, so its first 40
    // characters are code points rather than bytes.
    explicit EDOMParseError(ParseErrorRecord record, bool sourceIsUtf8 = false);
    const ParseErrorRecord& record() const { return record_; }
    // Whether the source text is UTF-8 rather than the 8-bit XML text.
    bool sourceIsUtf8() const { return sourceIsUtf8_; }

    // The message text for a record, as what() gives it.
    static std::string messageFor(const ParseErrorRecord& record, bool sourceIsUtf8 = false);

private:
    ParseErrorRecord record_;
    bool sourceIsUtf8_ = false;
};

}  // namespace quillon
