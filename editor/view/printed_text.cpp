// The text a print job prints, and its colouring line after line.
#include "editor/view/printed_text.h"

#include "editor/view/memo_printer.h"
#include "editor/view/tadv_memo.h"

namespace quillon {

PrintedText PrintedText::of(const TAdvMemo& memo)
{
    const TextModel& model = memo.model();
    PrintedText text;
    text.lines = model.lines();
    text.charSet = model.charSet();
    text.colours = memo.colours();
    text.syntaxColours = memo.syntaxColours();
    if (const TAdvXMLMemoStyler* styles = memo.syntaxStyles())
        text.colourer = std::make_shared<const LineColourer>(*styles);
    if (memo.selectionShown() && model.hasSelection())
        text.selection = model.selection();
    text.font = printFont(memo);
    return text;
}

// Only a reference is kept, so the text must outlive this object. looks_ is filled only when there
// is a colourer, which lets spans() test looks_ alone.
PrintedColouring::PrintedColouring(const PrintedText& text) : text_(text)
{
    if (text.colourer)
        looks_.emplace(*text.colourer, text.syntaxColours);
}

const std::vector<StyledSpan>& PrintedColouring::spans(int line)
{
    const std::string_view text = text_.lines[line];
    spans_.clear();
    if (!looks_) {
        if (!text.empty()) {
            const EditorColours& plain = text_.syntaxColours;
            spans_.push_back(StyledSpan{0, static_cast<int>(text.size()),
                                        TCharStyle{plain.fontColor, plain.background, plain.fontStyle}});
        }
        return spans_;
    }
    if (line < nextLine_) {
        nextLine_ = 0;
        state_ = ScanState{};
    }
    for (; nextLine_ < line; ++nextLine_)
        state_ = text_.colourer->colourLine(text_.lines[nextLine_], state_, nullptr);
    state_ = text_.colourer->colourLine(text, state_, *looks_, spans_);
    nextLine_ = line + 1;
    return spans_;
}

}  // namespace quillon
