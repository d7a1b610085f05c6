/*
 * Turns keys, commands and loaded text into changes of one list of lines, and keeps the caret, the
 * selection, the character set and the undo history in step with them. The lines are changed
 * through journal_, which the spots of long lines follow, and notifyLines then says how many lines
 * took the place of how many. A command opens an Edit, copies what undo needs before the text
 * changes, sets selection and caret, records its step and calls finish(), by which the observers
 * have heard of the change. insertRaw and eraseRaw record no step themselves; their callers do.
 * Columns are bytes, and the caret may stand past the end of its line until fillLineTo pads it
 * with spaces.
 */
#include "editor/model/text_model.h"

#include "editor/model/text_model_edit.h"

#include "editor/model/blanks.h"
#include "editor/model/word_chars.h"
#include "text/char_set.h"
#include "text/char_set_conversion.h"
#include "text/characters.h"
#include "text/line_cells.h"

#include <algorithm>

namespace quillon {

namespace {

// Splits inserted text into pieces at CR LF, CR or LF, keeping an empty last
// piece after a final break: "a\r\n" gives "a" and "".
LineList insertionPieces(std::string_view text)
{
    LineList pieces = LineList::fromText(std::string(text));
    // fromText gives no piece after a final break, so the empty one is added here; without it,
    // text ending in a break would join the tail of the split line to its own last line.
    if (text.empty() || text.back() == '\r' || text.back() == '\n')
        pieces.appendLine("");
    return pieces;
}

}  // namespace

TextModel::TextModel()
{
    lines_.appendLine("");
}

void TextModel::addObserver(TextModelObserver* observer) const
{
    // Nothing checks for duplicates: an observer added twice stands in the list twice.
    observers_.push_back(observer);
}

void TextModel::removeObserver(TextModelObserver* observer) const
{
    // Takes out every entry of the observer, and leaves the list as it is when there is none.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// --- Primitives ---------------------------------------------------------------

TextPos TextModel::endOfText() const
{
    if (lines_.empty())
        return {};
    return {lineCount() - 1, lineLength(lineCount() - 1)};
}

// Inside an operation the declared encoding it replaces is kept aside, so
// that it can be put back.
void TextModel::refreshCharSet()
{
    // A view of the declaration in the present first line, compared with the kept copy so that an
    // unchanged declaration costs no new string.
    const std::string_view declared = lines_.empty() ? std::string_view() : declaredEncoding(lines_[0]);
    if (declared != declaredEncoding_) {
        std::string changed(declared);
        // Only the first value replaced in an operation is kept: when the declaration goes from A
        // to B to C, A is what can be put back.
        if (edit_.depth > 0 && !edit_.declaredEncoding)
            edit_.declaredEncoding.emplace(std::move(declaredEncoding_));
        declaredEncoding_ = std::move(changed);
        // The stored encoding was built from the old declaration; storedEncoding() builds it again
        // when next asked.
        stored_.reset();
    }
    // Worked out on each call, even when the declaration is unchanged, because it depends on the
    // first line as a whole.
    charSet_ = lines_.empty() ? CharSet::Utf8 : documentCharSet(lines_[0]);
}

const StoredEncoding& TextModel::storedEncoding() const
{
    // Built on first use and kept until the declaration changes, so the reference returned holds
    // only until then.
    if (!stored_)
        stored_.emplace(declaredEncoding_);
    return *stored_;
}

std::string TextModel::bytesToStore(std::u16string_view text) const
{
    // UTF-8 needs no table of a declared encoding, so the stored one is not built for it.
    if (charSet_ == CharSet::Utf8)
        return encodeFromUtf16(charSet_, text);
    return storedEncoding().encode(text);
}

TextPos TextModel::onBoundary(TextPos pos) const
{
    // Column 0 and the line's end are boundaries already. A column past the end is kept, not
    // pulled back, because typing there fills the gap with spaces.
    if (pos.line < 0 || pos.line >= lineCount() || pos.column <= 0 || pos.column >= lineLength(pos.line))
        return pos;
    // Goes back to the start of the character: inside a two-byte character at bytes 4 and 5,
    // column 5 becomes 4.
    pos.column = static_cast<int>(charStartAt(charSet_, lines_[pos.line], static_cast<std::size_t>(pos.column)));
    return pos;
}

// After an edit the caret and the selection stand on boundaries again.
void TextModel::keepOnBoundaries()
{
    setSelectionInternal({onBoundary(selection_.start), onBoundary(selection_.end)});
    setCaretInternal(onBoundary(caret_));
}

std::size_t TextModel::nextBoundary(TextPos pos) const
{
    // The line must exist; unlike the column conversions below, this and previousBoundary do not
    // check it.
    return nextCharBoundary(charSet_, lines_[pos.line], static_cast<std::size_t>(pos.column));
}

std::size_t TextModel::previousBoundary(TextPos pos) const
{
    return previousCharBoundary(charSet_, lines_[pos.line], static_cast<std::size_t>(pos.column));
}

int TextModel::characterColumn(TextPos pos) const
{
    if (pos.line < 0 || pos.line >= lineCount())
        return pos.column;
    // Counts characters where pos.column counts bytes; a negative column counts as 0.
    // positionOfCharacterColumn goes the other way.
    return columnOfByte(charSet_, lines_[pos.line], static_cast<std::size_t>(std::max(pos.column, 0)));
}

TextPos TextModel::positionOfCharacterColumn(int line, int column) const
{
    if (line < 0 || line >= lineCount())
        return {line, column};
    return {line, static_cast<int>(byteOfColumn(charSet_, lines_[line], column))};
}

int TextModel::cellOf(TextPos pos) const
{
    if (pos.line < 0 || pos.line >= lineCount())
        return pos.column;
    const std::string_view text = lines_[pos.line];
    const auto byte = static_cast<std::size_t>(std::max(pos.column, 0));
    // A short line is counted from its start, which also keeps it out of the spots.
    if (!LongLineSpots::isLong(text))
        return cellOfByte(charSet_, text, byte);
    // The count goes on from the last spot at or before the byte, so about a block is read instead
    // of the whole line. Asking may add spots, although this method is const.
    const LongLineSpots::Spot spot = longLineSpots_.atByte(pos.line, text, charSet_, byte);
    return cellOfByteFrom(charSet_, text, {spot.byte, spot.cell}, byte);
}

TextPos TextModel::positionOfCell(int line, int cell) const
{
    if (line < 0 || line >= lineCount())
        return {line, cell};
    const std::string_view text = lines_[line];
    if (!LongLineSpots::isLong(text))
        return {line, static_cast<int>(byteOfCell(charSet_, text, cell))};
    // The search is by cell here: the spot is the last one whose cell is at most the one asked
    // for, so the walk from it only goes forward.
    const LongLineSpots::Spot spot = longLineSpots_.atCell(line, text, charSet_, cell);
    return {line, static_cast<int>(byteOfCellFrom(charSet_, text, {spot.byte, spot.cell}, cell))};
}

CellSpot TextModel::characterAtCell(int line, int cell) const
{
    // The line must exist: there is no position to fall back on as in positionOfCell.
    const std::string_view text = lines_[line];
    // The free function is named with its namespace because this method of the same name hides it.
    if (!LongLineSpots::isLong(text))
        return quillon::characterAtCell(charSet_, text, cell);
    const LongLineSpots::Spot spot = longLineSpots_.atCell(line, text, charSet_, cell);
    return characterAtCellFrom(charSet_, text, {spot.byte, spot.cell}, cell);
}

int TextModel::tabbedColumn(TextPos pos) const
{
    if (pos.line < 0 || pos.line >= lineCount())
        return pos.column;
    const std::string_view text = lines_[pos.line];
    const auto byte = static_cast<std::size_t>(std::max(pos.column, 0));
    if (!LongLineSpots::isLong(text))
        return tabbedColumnOfByte(charSet_, text, byte);
    const LongLineSpots::Spot spot = longLineSpots_.atByte(pos.line, text, charSet_, byte);
    // Starts from the spot's column, not its cell: the status line counts a character as one,
    // however many cells it takes.
    return tabbedColumnOfByteFrom(charSet_, text, {spot.byte, spot.column}, byte);
}

TextPos TextModel::clamp(TextPos pos) const
{
    if (lines_.empty())
        return {};
    pos.line = std::clamp(pos.line, 0, lineCount() - 1);
    // Limits the column to the line's bytes but may leave it inside a character, so callers that
    // need a boundary use onBoundary as well.
    pos.column = std::clamp(pos.column, 0, lineLength(pos.line));
    return pos;
}

void TextModel::ensureFirstLine()
{
    if (!lines_.empty())
        return;
    journal_.insertLine(0, "");
    // No line was replaced and one came in, hence 0 and 1.
    notifyLines(0, 0, 1);
}

void TextModel::fillLineTo(TextPos pos)
{
    const int length = lineLength(pos.line);
    if (pos.column <= length)
        return;
    // With a line of 3 bytes and a position at column 7, four spaces go in at column 3. No undo
    // step is recorded here.
    journal_.insertInLine(pos.line, length, std::string(pos.column - length, ' '));
    notifyLines(pos.line, 1, 1);
}

// A line split in two gives its first part the usual break and its own
// break to the last part, where the line's end now is; a removal that joins
// lines keeps the break of the lowest.
TextPos TextModel::insertRaw(TextPos at, std::string_view text, std::string_view breaks)
{
    ensureFirstLine();
    if (text.empty())
        return at;
    LineList pieces = insertionPieces(text);
    // Text without a break stays in its line, so no tail has to be moved.
    if (pieces.size() == 1) {
        journal_.insertInLine(at.line, at.column, pieces[0]);
        notifyLines(at.line, 1, 1);
        return {at.line, at.column + static_cast<int>(pieces[0].size())};
    }
    const int lineLen = lineLength(at.line);
    // A copy, because the erase below takes these bytes out of the line. For "x\ry" put between
    // "ab" and "cd", the tail is "cd", the line becomes "abx", the new line "ycd", and the
    // position returned is column 1 of the new line.
    const std::string tail(lines_[at.line].substr(at.column));
    journal_.eraseInLine(at.line, at.column, lineLen - at.column);
    journal_.insertInLine(at.line, at.column, pieces[0]);
    const int last = pieces.size() - 1;
    // Taken before the tail is added to the last piece, since the caret belongs between the
    // inserted text and the tail.
    const int endColumn = static_cast<int>(pieces[last].size());
    pieces.insertInLine(last, endColumn, tail);
    // The first piece already stands in the split line; from here pieces.size() is the number of
    // new lines, which is also the number of breaks inserted.
    pieces.eraseLines(0, 1);
    // Read before the new lines go in, and given below to the last of them, which now ends where
    // the split line ended.
    const std::optional<LineBreakKind> ownBreak = lines_.ownBreak(at.line);
    journal_.insertLines(at.line + 1, pieces);
    if (lines_.hasOwnBreaks() || !breaks.empty()) {
        // Given breaks count only when there is exactly one for each inserted break; otherwise
        // each of them gets a zero byte, the usual break.
        const bool given = breaks.size() == static_cast<std::size_t>(pieces.size());
        journal_.setOwnBreaks(at.line, given ? std::string(breaks) : std::string(pieces.size(), '\0'));
        journal_.setOwnBreak(at.line + pieces.size(), ownBreak);
    }
    notifyLines(at.line, 1, pieces.size() + 1);
    return {at.line + pieces.size(), endColumn};
}

void TextModel::eraseRaw(TextRange range)
{
    // The range must be in order and inside the text; callers clamp it or build it from positions
    // in the lines.
    const TextPos from = range.start;
    const TextPos to = range.end;
    if (from == to)
        return;
    if (from.line == to.line) {
        journal_.eraseInLine(from.line, from.column, to.column - from.column);
        notifyLines(from.line, 1, 1);
        return;
    }
    // The tail and the last line's break are taken while that line still exists. Erasing from
    // column 1 of "abc" to column 2 of "ghi" two lines below leaves "ai", erases two lines and
    // reports three replaced by one.
    const std::string tail(lines_[to.line].substr(to.column));
    journal_.setOwnBreak(from.line, lines_.ownBreak(to.line));
    journal_.eraseInLine(from.line, from.column, lineLength(from.line) - from.column);
    journal_.insertInLine(from.line, from.column, tail);
    journal_.eraseLines(from.line + 1, to.line - from.line);
    notifyLines(from.line, to.line - from.line + 1, 1);
}

std::string TextModel::rangeText(TextRange range) const
{
    const TextPos from = clamp(range.start);
    const TextPos to = clamp(range.end);
    // A range that is empty or reversed after clamping gives an empty string.
    if (lines_.empty() || from >= to)
        return {};
    if (from.line == to.line)
        return std::string(lines_[from.line].substr(from.column, to.column - from.column));
    // An upper bound, with whole lines and two bytes for each break, so the string does not grow
    // while it is filled.
    std::size_t size = 0;
    for (int i = from.line; i <= to.line; ++i)
        size += lines_[i].size() + 2;
    std::string text;
    text.reserve(size);
    text.append(lines_[from.line].substr(from.column));
    for (int i = from.line + 1; i < to.line; ++i) {
        // Lines are joined with CR LF whatever breaks they have of their own; undo steps keep
        // those beside the text, from ownBreaks.
        text.append("\r\n");
        text.append(lines_[i]);
    }
    text.append("\r\n");
    text.append(lines_[to.line].substr(0, to.column));
    return text;
}

std::string TextModel::selectedText() const
{
    return rangeText(selection_);
}

// --- Whole text ---------------------------------------------------------------

void TextModel::assignLines(LineList lines)
{
    // Counted before the lines are replaced, as the notice must name the old number.
    const int removed = lineCount();
    journal_.replaceAll(lines);
    notifyLines(0, removed, lineCount());
    setSelectionInternal({});
    setCaretInternal({});
    preferredCell_ = -1;
}

void TextModel::loadFile(FileText file)
{
    loadPrepared(prepareFile(std::move(file)));
}

namespace {

// The longest line of a text in the character set its first line gives it,
// as the model will count it.
LongestCells longestOfText(const LineList& lines)
{
    return longestLineCells(lines.empty() ? CharSet::Utf8 : documentCharSet(lines[0]), lines);
}

}  // namespace

// Lends the longest line, measured ahead, to the model while the observers are told of a new text,
// so that LongestLine takes it instead of scanning. The destructor clears it however the scope is
// left; if it stayed, a later change could take a length that belongs to an earlier text.
class TextModel::NewTextMeasured {
public:
    NewTextMeasured(TextModel& model, LongestCells longest) : model_(model) { model_.longestOfNewText_ = longest; }
    ~NewTextMeasured() { model_.longestOfNewText_.reset(); }
    NewTextMeasured(const NewTextMeasured&) = delete;
    NewTextMeasured& operator=(const NewTextMeasured&) = delete;

private:
    TextModel& model_;
};

// The observers do not change while a file is prepared: a model's
// observers come and go with the windows, which take no input meanwhile.
TextModel::PreparedFile TextModel::prepareFile(FileText file) const
{
    PreparedFile prepared;
    // The breaks must be read first: the next statement moves the bytes out of file.text.
    prepared.breaks = LineBreaks::of(file.text);
    prepared.lines = LineList::fromFileText(editorTextFromBytes(std::move(file.text)), prepared.breaks.kind);
    // A very long line is copied now (on the thread that prepares the file)
    // rather than at the first key typed in it.
    prepared.lines.ownLongLines();
    prepared.encoding = std::move(file.encoding);
    const LineList& lines = prepared.lines;
    prepared.longest = longestOfText(lines);
    // The spots are counted in the set the first line gives, the same as for the longest line; the
    // model takes that set once the lines are loaded.
    prepared.spots = LongLineSpots::countAhead(lines, lines.empty() ? CharSet::Utf8 : documentCharSet(lines[0]));
    // Of the model itself only this list is read. An observer that returns null has nothing to
    // take over later.
    for (TextModelObserver* observer : observers_) {
        if (std::unique_ptr<PreparedForLines> worked = observer->prepareFor(lines))
            prepared.observed.emplace_back(observer, std::move(worked));
    }
    return prepared;
}

void TextModel::loadPrepared(PreparedFile file)
{
    Edit edit(*this);
    // The old steps describe a text that is about to go, so they cannot be undone on the new one.
    history_.clear();
    assignLines(std::move(file.lines));
    // Before the observers hear of the new lines, which they may measure.
    longLineSpots_.takeCountedAhead(std::move(file.spots));
    fileLineBreaks_ = std::move(file.breaks);
    fileEncoding_ = std::move(file.encoding);
    notifyTextChanged();
    // Must stand before finish(), during which the observers ask for it.
    const NewTextMeasured measured(*this, file.longest);
    edit.finish();
    // Once the observers have heard of the new lines, what they worked out
    // about them ahead takes the place of what they forgot.
    for (auto& [observer, worked] : file.observed) {
        // An observer may have left since the file was prepared. Its pointer is only compared
        // until it is found in the list, and what was prepared for one that left is dropped.
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->takePrepared(std::move(worked));
    }
}

FileEncoding TextModel::writeBackEncoding() const
{
    constexpr std::size_t kDeclarationReach = 512;
    // Reads the declaration from the present text, so an edit to it counts when the file is
    // written. It looks through the leading text, where refreshCharSet looks at the first line
    // alone.
    return quillon::writeBackEncoding(fileEncoding_, declaredEncoding(leadingText(lines_, kDeclarationReach)));
}

void TextModel::loadText(std::string bytes)
{
    LineList lines = LineList::fromText(editorTextFromBytes(std::move(bytes)));
    // A very long line is copied now rather than at the first key typed in it.
    lines.ownLongLines();
    Edit edit(*this);
    // This text comes from no file, so nothing of an earlier file's breaks or encoding stays.
    fileLineBreaks_ = {};
    fileEncoding_ = {};
    history_.clear();
    assignLines(std::move(lines));
    notifyTextChanged();
    edit.finish();
}

void TextModel::recordWholeText(LineList&& before, TextPos caretBefore)
{
    // Call it after assignLines: caret_ and lines_ are recorded as the state after the change, the
    // arguments as the one before.
    history_.record(UndoStep::wholeText(caretBefore, caret_, std::move(before), lines_));
}

void TextModel::replaceText(std::string bytes)
{
    replaceLines(LineList::fromText(std::move(bytes)));
}

void TextModel::replaceLines(const LineList& lines)
{
    replaceLines(lines, lines);
}

void TextModel::replaceLines(const LineList& lines, const LineList& sameLines)
{
    // sameLines must hold the same text as lines; it is the list the undo step keeps as the new
    // text.
    replacePrepared(prepareLines(lines), sameLines);
}

TextModel::PreparedLines TextModel::prepareLines(LineList lines)
{
    PreparedLines prepared;
    // The line numbers are collected first and the lines changed afterwards, so that the list is
    // not altered while forEachLine walks it.
    std::vector<int> withNul;
    int index = 0;
    lines.forEachLine(0, lines.size(), [&withNul, &index](std::string_view line) {
        if (line.find('\0') != std::string_view::npos)
            withNul.push_back(index);
        ++index;
    });
    // Only lines with a zero byte are converted and set again, so a text without any costs one
    // read through it.
    for (const int i : withNul)
        lines.setLine(i, editorTextFromBytes(std::string(lines[i])));
    // False once a line was converted: the caller's list then no longer equals the text.
    prepared.asGiven = withNul.empty();
    prepared.longest = longestOfText(lines);
    prepared.lines = std::move(lines);
    return prepared;
}

void TextModel::replacePrepared(PreparedLines prepared, const LineList& sameLines)
{
    Edit edit(*this);
    // Both are kept before assignLines, which replaces the lines and puts the caret at the start.
    // Unlike a load, this leaves the history, so undo can bring the old text back.
    LineList before = lines_;
    const TextPos caretBefore = caret_;
    assignLines(std::move(prepared.lines));
    // When lines were converted, sameLines differs from what was put in, so redo must use the
    // model's own lines.
    history_.record(UndoStep::wholeText(caretBefore, caret_, std::move(before), prepared.asGiven ? sameLines : lines_));
    notifyTextChanged();
    const NewTextMeasured measured(*this, prepared.longest);
    edit.finish();
}

void TextModel::clearAll()
{
    Edit edit(*this);
    LineList before = lines_;
    const TextPos caretBefore = caret_;
    // A cleared text is one empty line, not a text without lines.
    LineList empty;
    empty.appendLine("");
    assignLines(std::move(empty));
    recordWholeText(std::move(before), caretBefore);
    notifyTextChanged();
    edit.finish();
}

// --- Typing -------------------------------------------------------------------

void TextModel::removeSelectionRecorded()
{
    const TextRange range{clamp(selection_.start), clamp(selection_.end)};
    if (range.empty())
        return;
    // Built before the erase, while the text and its breaks can still be read. A range over three
    // lines holds two breaks, which is the difference of its line numbers.
    UndoStep step = UndoStep::deletedBlock(caret_, range, rangeText(range),
                                           lines_.ownBreaks(range.start.line, range.end.line - range.start.line));
    eraseRaw(range);
    setSelectionInternal({range.start, range.start});
    setCaretInternal(range.start);
    history_.record(std::move(step));
}

void TextModel::insertTyped(std::string_view text)
{
    const TextPos before = caret_;
    // The caret must be on a boundary and within its line; the callers see to that first.
    const TextPos after = insertRaw(before, text);
    setSelectionInternal({after, after});
    setCaretInternal(after);
    history_.record(UndoStep::typed(before, after, std::string(text)));
}

// One typed character takes the place of the character at the caret.
void TextModel::overwriteTyped(std::string_view text)
{
    const TextPos before = caret_;
    // The bytes of the character under the caret, 2 for a two-byte one. At the line's end it is 0,
    // so nothing is replaced and the line grows.
    const int over =
        before.column < lineLength(before.line) ? static_cast<int>(nextBoundary(before)) - before.column : 0;
    std::string replaced(lines_[before.line].substr(before.column, over));
    journal_.eraseInLine(before.line, before.column, over);
    journal_.insertInLine(before.line, before.column, text);
    notifyLines(before.line, 1, 1);
    const TextPos after{before.line, before.column + static_cast<int>(text.size())};
    setSelectionInternal({after, after});
    setCaretInternal(after);
    history_.record(UndoStep::overwritten(before, after, std::string(text), std::move(replaced)));
}

void TextModel::typeChar(unsigned char c)
{
    // Control characters are dropped, tabs and line breaks among them; those have pressTab and
    // pressEnter.
    if (c < 32 || c == 127)
        return;
    const char ch = static_cast<char>(c);
    typeCharacterBytes(std::string_view(&ch, 1));
}

void TextModel::typeCharacter(char32_t c)
{
    if (c < 32 || c == 127)
        return;
    // In the other sets a character is one byte, which the stored encoding finds.
    if (charSet_ == CharSet::Utf8)
        typeCharacterBytes(encodeCharacter(charSet_, c));
    else
        typeCharacterBytes(std::string(1, storedEncoding().byteOf(c)));
}

void TextModel::typeCharacterBytes(std::string_view bytes)
{
    Edit edit(*this);
    preferredCell_ = -1;
    // Typing over a selection replaces it, in overwrite mode too; only
    // without one does overwrite mode type over the next character.
    const bool replacesSelection = hasSelection();
    // The flag above is taken first because this clears the selection. The caret is settled after
    // it: a line to stand on, a boundary in it, then spaces up to it.
    removeSelectionRecorded();
    ensureFirstLine();
    setCaretInternal(onBoundary(caret_));
    fillLineTo(caret_);
    if (overwrite_ && !replacesSelection)
        overwriteTyped(bytes);
    else
        insertTyped(bytes);
    notifyTextChanged();
    edit.finish();
}

void TextModel::typeText(std::string_view text)
{
    // The operations of the single characters are nested in this one.
    Edit edit(*this);
    for (std::size_t at = 0; at < text.size();) {
        // A character of several bytes goes in whole; byte by byte, the line would hold broken
        // characters in between. Single bytes pass through typeChar, which drops control
        // characters.
        const auto length = static_cast<std::size_t>(charLengthAt(charSet_, text, at));
        if (length == 1)
            typeChar(static_cast<unsigned char>(text[at]));
        else
            typeCharacterBytes(text.substr(at, length));
        at += length;
    }
    edit.finish();
}

void TextModel::splitLineForEnter()
{
    const TextPos before = caret_;
    const std::string_view current = lines_[before.line];
    // The new line takes the indentation of the line as it was, tabs and
    // spaces as they stand, so Enter anywhere inside the indentation moves
    // the line down whole.
    const std::string indentText(current.substr(0, leadingBlanks(current)));
    const std::string_view movedPart = current.substr(before.column);
    const std::string moved(trimBlanks(movedPart));
    // When only blanks follow the caret they all count as leading, so that trailing stays empty
    // and no blank is kept twice.
    const std::size_t leading = moved.empty() ? movedPart.size() : static_cast<std::size_t>(leadingBlanks(movedPart));
    EnterTrim trim;
    // The blanks cut off are kept for undo. With "  ab  cd " and the caret after "ab", leading is
    // two spaces, trailing is one, the upper line stays "  ab" and the new one is "  cd".
    trim.leading = std::string(movedPart.substr(0, leading));
    trim.trailing = std::string(movedPart.substr(leading + moved.size()));
    const std::string newLine = indentText + moved;
    journal_.eraseInLine(before.line, before.column, static_cast<int>(movedPart.size()));
    journal_.insertLine(before.line + 1, newLine);
    // The lower line ends where the whole line did, so it takes that line's own break, and the new
    // break above it is the usual one.
    journal_.setOwnBreak(before.line + 1, lines_.ownBreak(before.line));
    journal_.setOwnBreak(before.line, std::nullopt);
    notifyLines(before.line, 1, 2);
    const TextPos after{before.line + 1, static_cast<int>(indentText.size())};
    setSelectionInternal({after, after});
    setCaretInternal(after);
    history_.record(UndoStep::typed(before, after, "\r" + indentText, {trim}));
}

void TextModel::pressEnter()
{
    Edit edit(*this);
    preferredCell_ = -1;
    removeSelectionRecorded();
    ensureFirstLine();
    setCaretInternal(onBoundary(caret_));
    fillLineTo(caret_);
    if (autoIndent())
        splitLineForEnter();
    else
        insertTyped("\r");
    notifyTextChanged();
    edit.finish();
}

void TextModel::pressTab()
{
    Edit edit(*this);
    preferredCell_ = -1;
    ensureFirstLine();
    setCaretInternal(onBoundary(caret_));
    // In overwrite mode the selected text is not removed, as Tab only moves there.
    if (overwrite_) {
        tabOverText();
    } else {
        removeSelectionRecorded();
        fillLineTo(caret_);
        insertTyped(kTabSpaces);
        notifyTextChanged();
    }
    edit.finish();
}

// Overwrite mode moves over the text, four characters, and extends the line
// with spaces only where the move passes its end.
void TextModel::tabOverText()
{
    TextPos target = caret_;
    // Steps by characters, not bytes, and goes on past the line's end, which tells how many spaces
    // are missing.
    for (std::size_t i = 0; i < kTabSpaces.size(); ++i)
        target.column = static_cast<int>(nextBoundary(target));
    const int length = lineLength(caret_.line);
    if (target.column <= length) {
        moveCaret(target, false);
        return;
    }
    // Starts from the line's end so that the spaces join the text: with 6 one-byte characters and
    // the caret at 4, the target is 8 and two spaces go in.
    moveCaret({caret_.line, length}, false);
    insertTyped(std::string(target.column - length, ' '));
    notifyTextChanged();
}

void TextModel::pressShiftTab()
{
    if (lines_.empty())
        return;
    Edit edit(*this);
    // A caret past the line's end is brought to the end before the four steps back. Only the caret
    // moves, so no change of text is reported.
    TextPos target = clamp(onBoundary(caret_));
    for (std::size_t i = 0; i < kTabSpaces.size(); ++i)
        target.column = static_cast<int>(previousBoundary(target));
    moveCaret(target, false);
    edit.finish();
}

void TextModel::deleteChars(bool backspace, TextPos from, TextPos to)
{
    // The range lies in one line or runs over one break, when two lines are joined; the number of
    // breaks kept is then 0 or 1.
    UndoStep step = UndoStep::deletedChars(caret_, from, rangeText({from, to}), backspace,
                                           lines_.ownBreaks(from.line, to.line - from.line));
    eraseRaw({from, to});
    setSelectionInternal({from, from});
    setCaretInternal(from);
    history_.record(std::move(step));
}

// With a selection, the deleting keys remove it and nothing else.
bool TextModel::deleteSelectionInstead()
{
    if (!hasSelection())
        return false;
    deleteSelection();
    return true;
}

void TextModel::pressBackspace()
{
    Edit edit(*this);
    preferredCell_ = -1;
    if (!deleteSelectionInstead() && !lines_.empty())
        backspaceAtCaret();
    edit.finish();
}

void TextModel::backspaceAtCaret()
{
    // Past the line's end there is nothing to delete: the caret goes back one column, and no step
    // is recorded.
    if (caret_.column > lineLength(caret_.line)) {
        moveCaret({caret_.line, caret_.column - 1}, false);
        return;
    }
    setCaretInternal(onBoundary(caret_));
    // At column 0 the range runs from the end of the line above, so the two lines join; at the
    // start of the text nothing happens.
    TextPos from = caret_;
    if (from.column > 0)
        from.column = static_cast<int>(previousBoundary(from));
    else if (from.line > 0)
        from = {from.line - 1, lineLength(from.line - 1)};
    else
        return;
    deleteChars(true, from, caret_);
    notifyTextChanged();
}

void TextModel::pressDelete()
{
    Edit edit(*this);
    preferredCell_ = -1;
    if (!deleteSelectionInstead() && !lines_.empty())
        deleteAtCaret();
    edit.finish();
}

void TextModel::deleteAtCaret()
{
    setCaretInternal(onBoundary(caret_));
    TextPos to = caret_;
    if (caret_.column < lineLength(caret_.line)) {
        to.column = static_cast<int>(nextBoundary(caret_));
    } else if (caret_.line + 1 < lineCount()) {
        // A caret past the end has its line filled first, so that the next line joins at the
        // caret's column. On the last line the method returns without adding spaces.
        fillLineTo(caret_);
        to = {caret_.line + 1, 0};
    } else {
        return;
    }
    deleteChars(false, caret_, to);
    notifyTextChanged();
}

void TextModel::pressCtrlBackspace()
{
    Edit edit(*this);
    preferredCell_ = -1;
    if (!deleteSelectionInstead() && !lines_.empty()) {
        // Starts at the line's end when the caret is past it, where Backspace would go back only
        // one column.
        const TextPos end = clamp(onBoundary(caret_));
        // No word lies before the caret in this line, so it acts as Backspace.
        if (end.column == 0) {
            backspaceAtCaret();
        } else {
            setCaretInternal(end);
            deleteChars(true, {end.line, previousWordStart(lines_[end.line], end.column)}, end);
            notifyTextChanged();
        }
    }
    edit.finish();
}

// --- Commands -----------------------------------------------------------------

void TextModel::deleteSelection()
{
    if (!hasSelection())
        return;
    Edit edit(*this);
    removeSelectionRecorded();
    notifyTextChanged();
    edit.finish();
}

void TextModel::paste(const std::optional<std::string>& clipboardText)
{
    Edit edit(*this);
    preferredCell_ = -1;
    if (!lines_.empty())
        fillLineTo(caret_);
    if (clipboardText)
        insertPasted(*clipboardText);
    edit.finish();
}

void TextModel::insertPasted(const std::string& clipboardText)
{
    removeSelectionRecorded();
    setCaretInternal(onBoundary(caret_));
    // The text is converted before it is inserted, and the undo step holds this converted text,
    // not the clipboard's bytes.
    const std::string text = editorTextFromBytes(clipboardText);
    const TextPos before = caret_;
    TextPos after = before;
    if (!text.empty())
        after = insertRaw(before, text);
    setSelectionInternal({after, after});
    setCaretInternal(after);
    history_.record(UndoStep::pasted(before, after, text));
    notifyTextChanged();
}

void TextModel::deleteLine()
{
    if (lines_.empty())
        return;
    Edit edit(*this);
    preferredCell_ = -1;
    // With a selection only the line it starts in is deleted, however many it covers.
    const int index = hasSelection() ? selection_.start.line : caret_.line;
    const TextPos caretBefore = caret_;
    // Measured in characters while the line still exists, as the same byte column may fall
    // elsewhere in the line that takes its place.
    const int column = characterColumn(caret_);
    std::string removed(lines_[index]);
    const std::string removedBreak = lines_.ownBreaks(index, 1);
    // The only line is emptied rather than removed, and the undo step is told which of the two was
    // done.
    const bool emptiedOnly = lineCount() == 1;
    TextPos caret = caret_;
    if (emptiedOnly) {
        journal_.eraseInLine(0, 0, lineLength(0));
        notifyLines(0, 1, 1);
        caret = {0, 0};
    } else {
        journal_.eraseLines(index, 1);
        notifyLines(index, 1, 0);
        if (index < caret.line)
            --caret.line;
        caret.line = std::min(caret.line, lineCount() - 1);
    }
    // The caret keeps its column, in characters, where its line is long
    // enough; it is not left past the end, where Undo's caret placement
    // would add spaces.
    caret.column = positionOfCharacterColumn(caret.line, column).column;
    caret.column = std::min(caret.column, lineLength(caret.line));
    setSelectionInternal({caret, caret});
    setCaretInternal(caret);
    UndoStep step = UndoStep::deletedLine(caretBefore, caret, index, std::move(removed), emptiedOnly, removedBreak);
    history_.record(std::move(step));
    notifyTextChanged();
    edit.finish();
}

}  // namespace quillon
