// The text model's operations as a whole: kept or taken back, and what their
// observers hear of them.
#include "editor/model/text_model_edit.h"

#include <iterator>

namespace quillon {

void TextModel::beginEdit()
{
    if (edit_.depth++ > 0)
        return;
    edit_.caret = caret_;
    edit_.selection = selection_;
    edit_.preferredCell = preferredCell_;
    edit_.overwrite = overwrite_;
    edit_.charSet = charSet_;
    edit_.declaredEncoding.reset();
    edit_.lineChanges = lineChanges_;
    edit_.fileLineBreaks = fileLineBreaks_;
    edit_.fileEncoding = fileEncoding_;
    edit_.changedLines = {};
    edit_.textChanged = false;
    edit_.focusRequested = false;
    history_.beginEdit();
}

// Only the history's room for the operation's steps and the observers may
// still fail here; either takes the whole operation back.
void TextModel::finishEdit()
{
    if (edit_.depth > 1) {
        --edit_.depth;
        return;
    }
    try {
        history_.prepareCommit();
    } catch (...) {
        abandonEdit();
        throw;
    }
    tellObservers();
    history_.commitEdit();
    journal_.keep();
    edit_.depth = 0;
}

// The history goes first: its waiting steps may share the lines.
void TextModel::abandonEdit() noexcept
{
    if (--edit_.depth > 0)
        return;
    // The way back brings no text measured elsewhere.
    longestOfNewText_.reset();
    history_.abandonEdit();
    journal_.rollBack();
    caret_ = edit_.caret;
    selection_ = edit_.selection;
    preferredCell_ = edit_.preferredCell;
    overwrite_ = edit_.overwrite;
    charSet_ = edit_.charSet;
    if (edit_.declaredEncoding) {
        declaredEncoding_ = std::move(*edit_.declaredEncoding);
        edit_.declaredEncoding.reset();
        stored_.reset();
    }
    lineChanges_ = edit_.lineChanges;
    fileLineBreaks_ = edit_.fileLineBreaks;
    fileEncoding_ = edit_.fileEncoding;
}

namespace {

// What observers hear of an operation, in the order they need it: the lines
// first, as the caret and selection stand in them.
enum class News { lines, selection, caret, focus, text };
constexpr News kNews[] = {News::lines, News::selection, News::caret, News::focus, News::text};

void tell(TextModelObserver& observer, News news, const LineChangeSpan& lines)
{
    switch (news) {
    case News::lines:
        observer.linesDidChange(lines.first, lines.removed, lines.inserted);
        break;
    case News::selection:
        observer.selectionDidChange();
        break;
    case News::caret:
        observer.caretDidMove();
        break;
    case News::focus:
        observer.focusRequested();
        break;
    case News::text:
        observer.textDidChange();
        break;
    }
}

}  // namespace

// Should an observer fail, the operation is taken back and those that heard
// of it hear of the way back: the lines replaced the other way round, the
// caret and selection moved, the text changed. Focus once given stays.
void TextModel::tellObservers()
{
    const LineChangeSpan lines = edit_.changedLines;
    auto isNews = [this, &lines](News news) {
        switch (news) {
        case News::lines:
            return lines.any;
        case News::selection:
            return selection_ != edit_.selection;
        case News::caret:
            return caret_ != edit_.caret;
        case News::focus:
            return edit_.focusRequested;
        case News::text:
            return edit_.textChanged;
        }
        return false;
    };
    bool hasNews[std::size(kNews)];
    for (std::size_t i = 0; i < std::size(kNews); ++i)
        hasNews[i] = isNews(kNews[i]);
    std::size_t told = 0;
    try {
        for (std::size_t i = 0; i < std::size(kNews); ++i) {
            for (std::size_t j = 0; hasNews[i] && j < observers_.size(); ++j, ++told)
                tell(*observers_[j], kNews[i], lines);
        }
    } catch (...) {
        abandonEdit();
        const LineChangeSpan back{true, lines.first, lines.inserted, lines.removed};
        for (std::size_t i = 0; i < std::size(kNews) && told > 0; ++i) {
            for (std::size_t j = 0; hasNews[i] && j < observers_.size() && told > 0; ++j, --told) {
                if (kNews[i] == News::focus)
                    continue;
                try {
                    tell(*observers_[j], kNews[i], back);
                } catch (...) {
                    // This observer has not taken the way back in; the others still hear of it.
                }
            }
        }
        throw;
    }
}

void TextModel::notifyLines(int first, int removed, int inserted)
{
    ++lineChanges_;
    // The character set follows the first line at once: the rest of the
    // operation reads the text by it.
    if (first == 0)
        refreshCharSet();
    edit_.changedLines.add(first, removed, inserted);
}

void TextModel::notifyTextChanged()
{
    keepOnBoundaries();
    edit_.textChanged = true;
}

void TextModel::requestFocus()
{
    edit_.focusRequested = true;
}

// Inside an operation observers hear of a move when it is done.
void TextModel::setCaretInternal(TextPos pos)
{
    if (pos == caret_)
        return;
    caret_ = pos;
    if (edit_.depth > 0)
        return;
    for (TextModelObserver* observer : observers_)
        observer->caretDidMove();
}

void TextModel::setSelectionInternal(TextRange range)
{
    if (range == selection_)
        return;
    selection_ = range;
    if (edit_.depth > 0)
        return;
    for (TextModelObserver* observer : observers_)
        observer->selectionDidChange();
}

}  // namespace quillon
