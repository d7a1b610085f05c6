#pragma once
// Colours one line at a time with one style set: cuts the line into pieces
// and carries the scan state from each line to the next.

#include "editor/syntax/editor_colours.h"
#include "editor/syntax/key_word_table.h"
#include "editor/syntax/scan_state.h"
#include "editor/syntax/style_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class PieceLooks;
struct StyledSpan;

class LineColourer {
public:
    // Prepares the set once: key words in lower case and sorted, and lookup
    // tables for every character. Throws std::invalid_argument for a set the
    // rules cannot work with (more than 127 styles, a comment without its end,
    // comment delimiters holding separator characters).
    explicit LineColourer(const TAdvXMLMemoStyler& styles);

    // Colours `line` from the state at its start and returns the state at its
    // end. With `pieces` null only the end state is computed (the fast path);
    // otherwise *pieces is replaced by the line's pieces, in order, covering the
    // whole line, neighbours of the same kind and style joined. A start state
    // that no line can end with throws std::invalid_argument.
    ScanState colourLine(std::string_view line, ScanState atStart, std::vector<Piece>* pieces) const;
    // As colourLine, but the pieces go straight into `spans` (replacing what
    // it held) as styledSpans would join them: painting needs only the looks.
    ScanState colourLine(std::string_view line, ScanState atStart, const PieceLooks& looks,
                         std::vector<StyledSpan>& spans) const;

    // The same for a stretch of a line that begins where a run does, from
    // the state there, which may be inside a line comment: the pieces and
    // spans start at 0 for the stretch's first byte. Should the stretch
    // reach the line's end, the state returned is the line's end state.
    ScanState colourPart(std::string_view part, ScanState atStart, std::vector<Piece>* pieces) const;
    ScanState colourPart(std::string_view part, ScanState atStart, const PieceLooks& looks,
                         std::vector<StyledSpan>& spans) const;
    // The state where a stretch that begins where a run does ends, when
    // another run begins right after it: the line goes on, so a line comment
    // is still open.
    ScanState stateAfter(std::string_view part, ScanState atStart) const;
    // The state at the end of a line whose rest, from where a run begins,
    // is `part`: the state the next line starts in.
    ScanState stateAtLineEnd(std::string_view part, ScanState atStart) const;
    // Whether a run begins at `byte` of `line` (0 and the end included).
    bool runStartsAt(std::string_view line, std::size_t byte) const;

    // The colours of a piece: the first that applies of web address, comment,
    // bracket, number, symbol, key word, and the editor's plain text.
    TCharStyle pieceStyle(const Piece& piece, const EditorColours& editor) const;

    const TAdvXMLMemoStyler& styles() const { return styles_; }
    // The prepared key words of one style (empty for styles of other types).
    const std::vector<std::string>& keyWords(int styleIndex) const { return keyWords_.wordsOf(styleIndex); }

private:
    class PieceSink;
    template <bool kEmit, class Sink>
    ScanState scanLine(std::string_view line, ScanState state, Sink& sink) const;
    template <bool kEmit, class Sink>
    ScanState scanRuns(std::string_view line, ScanState state, Sink& sink) const;
    template <bool kEmit, class Sink>
    int scanRun(const unsigned char* text, int pos, int size, ScanState& state, Sink& sink) const;
    bool startsRun(const unsigned char* text, int pos) const;
    int runEnd(const unsigned char* text, int pos, int size) const;
    int skipInside(const unsigned char* text, int pos, int size, const ScanState& state) const;
    bool isUrlRun(const unsigned char* text, int length) const;
    // Whether the run starting at pos is a web address.
    bool startsUrl(const unsigned char* text, int pos, int size) const;
    int numberLength(const unsigned char* text, int pos, int end) const;
    int keyWordLength(const unsigned char* text, int pos, int size, std::uint8_t separator, std::int8_t* style) const;
    enum class Start { line, run };
    void checkStartState(ScanState state, Start start = Start::line) const;

    TAdvXMLMemoStyler styles_;
    KeyWordTable keyWords_;

    std::array<std::uint8_t, 256> charClass_{};
    std::array<std::uint8_t, 256> urlPrefixesFrom_{};  // bit k: web address prefix k begins with it
    std::array<std::int8_t, 256> symbolStyle_{};       // first symbol style holding the character
    std::array<std::int8_t, 256> bracketOpenedBy_{};   // first bracket style it opens
    std::vector<char> bracketEnd_;                     // per style; '\0' if it never opens
};

}  // namespace quillon
