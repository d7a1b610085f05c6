// The internal subset of a document type declaration as the text has it.
//
// The text has parsed, so its prolog is well-formed: before the document
// type declaration stand only the XML declaration, comments, processing
// instructions and white space; inside the subset only markup declarations
// (whose quoted literals may hold any character), comments, processing
// instructions, parameter entity references and white space. A "]" outside
// all of those ends the subset. In UTF-8 no byte of a longer character is
// one of the ASCII characters looked for.

#include "xmldoc/internal/internal_subset.h"

#include <exception>
#include <string_view>

namespace quillon {

namespace {

class PrologScanner {
public:
    explicit PrologScanner(TextSource& text) : text_(text) {}

    std::optional<std::string> subset()
    {
        skipByteOrderMark();
        if (!toDocumentType() || !toSubsetStart())
            return std::nullopt;
        std::string subset;
        copying_ = &subset;
        for (;;) {
            if (!fill(1))
                return std::nullopt;
            const char c = buffer_[at_];
            if (c == ']')
                return subset;
            bool closed = true;
            if (startsWith("<!--"))
                closed = passUntil("-->");
            else if (startsWith("<?"))
                closed = passUntil("?>");
            else if (startsWith("<!"))
                closed = passDeclaration();
            else if (c == '%')
                closed = passUntil(";");
            else
                take();
            if (!closed)
                return std::nullopt;
        }
    }

private:
    void skipByteOrderMark()
    {
        if (startsWith("\xEF\xBB\xBF"))
            at_ += 3;
    }

    // Past "<!DOCTYPE", over what may stand before it; false when an
    // element comes first.
    bool toDocumentType()
    {
        for (;;) {
            skipWhiteSpace();
            if (startsWith("<!DOCTYPE")) {
                at_ += 9;
                return true;
            }
            bool closed = false;
            if (startsWith("<!--"))
                closed = passUntil("-->");
            else if (startsWith("<?"))
                closed = passUntil("?>");
            if (!closed)
                return false;
        }
    }

    // Past the "[" that opens the subset; false at the declaration's ">".
    bool toSubsetStart() { return passToOneOf("[>") == '['; }

    // A markup declaration up to its ">", quoted literals whole.
    bool passDeclaration() { return passToOneOf(">") == '>'; }

    // Past the first of `stops` outside a quoted literal: that character, or
    // 0 when the text ends first.
    char passToOneOf(std::string_view stops)
    {
        while (fill(1)) {
            const char c = take();
            if (stops.find(c) != std::string_view::npos)
                return c;
            if ((c == '"' || c == '\'') && !passUntil(std::string_view(&c, 1)))
                return 0;
        }
        return 0;
    }

    // Past the next `end`; false when the text ends first.
    bool passUntil(std::string_view end)
    {
        while (fill(end.size())) {
            if (startsWith(end)) {
                for (std::size_t i = 0; i < end.size(); ++i)
                    take();
                return true;
            }
            take();
        }
        return false;
    }

    void skipWhiteSpace()
    {
        while (fill(1) && (buffer_[at_] == ' ' || buffer_[at_] == '\t' || buffer_[at_] == '\r' || buffer_[at_] == '\n'))
            ++at_;
    }

    char take()
    {
        const char c = buffer_[at_++];
        if (copying_)
            copying_->push_back(c);
        return c;
    }

    bool startsWith(std::string_view text) { return fill(text.size()) && buffer_.compare(at_, text.size(), text) == 0; }

    // At least `count` unread characters in the buffer; false at the end.
    bool fill(std::size_t count)
    {
        while (buffer_.size() - at_ < count) {
            if (at_ > 0) {
                buffer_.erase(0, at_);
                at_ = 0;
            }
            char piece[4096];
            const std::size_t n = text_.read(piece, sizeof piece);
            if (n == 0)
                return false;
            buffer_.append(piece, n);
        }
        return true;
    }

    TextSource& text_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::string* copying_ = nullptr;
};

}  // namespace

std::optional<std::string> internalSubsetText(const SourceFactory& utf8Text)
{
    try {
        const std::unique_ptr<TextSource> text = utf8Text();
        return PrologScanner(*text).subset();
    } catch (const std::exception&) {
        return std::nullopt;  // the declarations libxml2 kept are written instead
    }
}

}  // namespace quillon
