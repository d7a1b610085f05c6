// A catalogue of sections and items, written line by line with indentation.
#include "bench/xml_generator.h"

#include <algorithm>
#include <array>
#include <random>

namespace quillon::bench {

namespace {

// Builds an XML text in memory until it reaches both a least size and a least number of lines,
// then closes it and hands it over. The shape asked for picks one of two writers, one for nested
// sections of items and one for flat records. Each writer draws its choices from one seeded random
// engine, so adding, dropping or moving a draw changes everything written after it. The text is
// put together from strings without escaping, so the word lists must stay free of markup
// characters. What the writers emit has to follow the declarations kept here, in names, order and
// permitted values.
constexpr std::string_view kDocumentType =
    "<!DOCTYPE catalogue [\n"
    "  <!ELEMENT catalogue (section+)>\n"
    "  <!ATTLIST catalogue generated CDATA #REQUIRED version CDATA #IMPLIED>\n"
    "  <!ELEMENT section (title, item*)>\n"
    "  <!ATTLIST section id ID #REQUIRED region CDATA #IMPLIED>\n"
    "  <!ELEMENT title (#PCDATA)>\n"
    "  <!ELEMENT item (name, price, stock*, description, tags?, note?)>\n"
    "  <!ATTLIST item id ID #REQUIRED sku CDATA #REQUIRED status (active|retired|draft) #REQUIRED>\n"
    "  <!ELEMENT name (#PCDATA)>\n"
    "  <!ELEMENT price (#PCDATA)>\n"
    "  <!ATTLIST price currency (EUR|USD|GBP) #REQUIRED>\n"
    "  <!ELEMENT stock EMPTY>\n"
    "  <!ATTLIST stock warehouse CDATA #REQUIRED count CDATA #REQUIRED>\n"
    "  <!ELEMENT description (#PCDATA | em | link)*>\n"
    "  <!ELEMENT em (#PCDATA)>\n"
    "  <!ELEMENT link (#PCDATA)>\n"
    "  <!ATTLIST link href CDATA #REQUIRED>\n"
    "  <!ELEMENT tags (tag+)>\n"
    "  <!ELEMENT tag (#PCDATA)>\n"
    "  <!ELEMENT note (#PCDATA)>\n"
    "]>\n";

// Kept as a constant because its length also enters the size checks, which must leave room for it.
constexpr std::string_view kClosingTag = "</catalogue>";

// The count must match the list: too many words do not compile, but too few would leave empty
// entries at the end and so empty words in the text.
constexpr std::array<std::string_view, 48> kWords = {"sturdy",  "compact",   "garden", "kitchen", "steel",  "wooden",
                                                     "handle",  "blade",     "spare",  "classic", "light",  "heavy",
                                                     "water",   "resistant", "frame",  "cover",   "travel", "office",
                                                     "pocket",  "folding",   "brass",  "copper",  "linen",  "cotton",
                                                     "leather", "ceramic",   "glass",  "paper",   "rubber", "nylon",
                                                     "with",    "and",       "for",    "the",     "of",     "in",
                                                     "a",       "to",        "set",    "pack",    "tool",   "lamp",
                                                     "chair",   "table",     "shelf",  "basket",  "bottle", "clock"};

constexpr std::array<std::string_view, 6> kWarehouses = {"north", "south", "harbour", "airport", "central", "east"};

// Half the words of a UTF-8 catalogue come from here, and every line with
// words or a place holds at least one of them.
constexpr std::array<std::string_view, 24> kUnicodeWords = {"caf\u00e9",
                                                            "cr\u00e8me",
                                                            "na\u00efve",
                                                            "gr\u00f6\u00dfe",
                                                            "\u00e9l\u00e9gant",
                                                            "se\u00f1or",
                                                            "\u00e5ker",
                                                            "\u03c6\u03c9\u03c2",
                                                            "\u03bb\u03ac\u03bc\u03c0\u03b1",
                                                            "\u0441\u0442\u043e\u043b",
                                                            "\u043b\u0430\u043c\u043f\u0430",
                                                            "\u4e2d\u6587",
                                                            "\u53f0\u706f",
                                                            "\u6905\u5b50",
                                                            "\u5546\u54c1",
                                                            "\u3072\u304b\u308a",
                                                            "\u30c6\u30fc\u30d6\u30eb",
                                                            "\ud55c\uad6d",
                                                            "\u2605",
                                                            "\u00a9",
                                                            "\u20ac",
                                                            "\u00bd",
                                                            "\U0001f600",
                                                            "\U0001f4e6"};
// The escapes become UTF-8 only if the compiler's execution character set is UTF-8, which the XML
// declaration promises to readers.
constexpr std::array<std::string_view, 6> kUnicodeWarehouses = {
    "nord-\u00f6st", "s\u00fcd", "\u6e2f\u53e3", "a\u00e9roport", "\u0446\u0435\u043d\u0442\u0440", "\u6771"};
// Currencies and statuses repeat the values listed in the document type. A new one has to be added
// there too, or the documents stop being valid.
constexpr std::array<std::string_view, 3> kCurrencies = {"EUR", "USD", "GBP"};
constexpr std::array<std::string_view, 3> kStatuses = {"active", "retired", "draft"};

// Writes one document per object: the text is moved out at the end, while the counters keep their
// values.
class CatalogueWriter {
public:
    explicit CatalogueWriter(std::uint32_t seed) : random_(seed) {}

    std::string write(const GeneratorTarget& target)
    {
        // Stored before anything is written, since the word choice and the size check both read
        // it.
        target_ = target;
        // The extra 4096 bytes leave room for the last item to overshoot. If the number of lines
        // is what keeps the writing going, the string simply grows further.
        text_.reserve(target.minBytes + 4096);
        line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        if (target.documentType) {
            text_ += kDocumentType;
            // The declaration is appended in one piece and not through line(), so its lines are
            // counted from its line feeds.
            lines_ += static_cast<std::size_t>(std::count(kDocumentType.begin(), kDocumentType.end(), '\n'));
        }
        if (target.comments)
            line("<!-- Product catalogue: sections of items with prices, stock and notes -->");
        line("<catalogue generated=\"2024-06-11T09:30:00Z\" version=\"3.2\">");
        // At least one section with one item, as the document type demands.
        do
            section();
        while (wantsMore(kClosingTag.size() + 1, 1));
        line(kClosingTag);
        // A member is not moved from by a plain return, so without std::move the whole text would
        // be copied.
        return std::move(text_);
    }

private:
    // Gives 0 to below - 1, and below must not be 0. The standard fixes the engine's numbers but
    // not those of its distributions, so the plain remainder gives the same draws with any
    // standard library.
    std::uint32_t next(std::uint32_t below) { return random_() % below; }
    std::string_view word()
    {
        // The coin is tossed only for Unicode text, so an ASCII word costs one draw and a Unicode
        // catalogue's word two.
        if (target_.unicodeText && next(2) == 0)
            return kUnicodeWords[next(kUnicodeWords.size())];
        return kWords[next(kWords.size())];
    }
    // Skips the coin, which makes sure of a word from the Unicode list; in an ASCII catalogue it
    // is an ordinary word.
    std::string_view unicodeWord() { return target_.unicodeText ? kUnicodeWords[next(kUnicodeWords.size())] : word(); }
    std::string_view warehouse()
    {
        return target_.unicodeText ? kUnicodeWarehouses[next(kUnicodeWarehouses.size())]
                                   : kWarehouses[next(kWarehouses.size())];
    }

    // Counts one line per call, so the content must not hold a line feed, or the line count would
    // fall short.
    void line(std::string_view content, int indent = 0)
    {
        text_.append(static_cast<std::size_t>(indent), ' ');
        text_ += content;
        text_ += '\n';
        ++lines_;
    }

    std::string words(int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            if (i)
                out += ' ';
            // Only the first word is forced to be a Unicode one, which is enough for each phrase
            // to hold at least one.
            out += i == 0 ? unicodeWord() : word();
        }
        return out;
    }

    // Whether the text is still short of the target once `bytes` and `lines`
    // more are written.
    bool wantsMore(std::size_t bytes, std::size_t lines) const
    {
        // Either shortfall is enough to go on, so both minimums are reached. A minimum of 0 is met
        // at once: with 990 bytes written, 13 to come and 1000 wanted, the size is enough and only
        // the lines can ask for more.
        return text_.size() + bytes < target_.minBytes || lines_ + lines < target_.minLines;
    }

    // Writes 1 to 200 items, after which the outer loop opens another section if the text is still
    // short. The 16 bytes added to the closing tag cover this section's own closing line, 13 bytes
    // with indent and line feed, and the line feed after the root's tag.
    void section()
    {
        const std::string id = std::to_string(++sections_);
        line("<section id=\"s" + id + "\" region=\"" + std::string(warehouse()) + "\">", 2);
        line("<title>Section " + id + ": " + words(3) + "</title>", 4);
        // An item is written while the text, closed after it, would still be short.
        for (int i = 0; i < 200 && (i == 0 || wantsMore(kClosingTag.size() + 16, 2)); ++i)
            item();
        line("</section>", 2);
    }

    // Writes the children in the order the document type demands: name, price, stock, description,
    // tags, note. Stock, tags and note may be missing; the others may not.
    void item()
    {
        const std::string id = std::to_string(++items_);
        if (target_.comments && items_ % 7 == 0)
            line("<!-- reviewed: " + words(4) + " -->", 4);
        // The remainder is taken before the addition, so the number keeps six digits: item 1 gives
        // 100037, and item 24325 gives 900025, which wraps to 100025. Numbers repeat after 900000
        // items, which is allowed because sku is not an ID.
        line("<item id=\"i" + id + "\" sku=\"SKU-" + std::to_string(100000 + items_ * 37 % 900000) + "\" status=\"" +
                 std::string(kStatuses[next(kStatuses.size())]) + "\">",
             4);
        line("<name>" + words(2 + static_cast<int>(next(3))) + " no. " + id + "</name>", 6);
        const std::string_view currency = kCurrencies[next(kCurrencies.size())];
        // The part after the point runs from 10 to 99, so it has two digits without padding.
        // Amounts go from 1.10 to 999.99.
        std::string amount = std::to_string(1 + next(999)) + "." + std::to_string(10 + next(90));
        // The dollar sign is the full-width one because the usual sign is ASCII, and the price
        // line would then hold no Unicode character.
        if (target_.unicodeText)
            amount += currency == "EUR" ? " \u20ac" : currency == "GBP" ? " \u00a3" : " \uff04";
        line("<price currency=\"" + std::string(currency) + "\">" + amount + "</price>", 6);
        const int stocks = static_cast<int>(next(3));
        for (int i = 0; i < stocks; ++i)
            line("<stock warehouse=\"" + std::string(warehouse()) + "\" count=\"" + std::to_string(next(5000)) + "\"/>",
                 6);
        description(id);
        // Two items in three get tags, and then two of them, since the document type does not
        // allow an empty tags element.
        if (next(3) != 0)
            line("<tags><tag>" + std::string(unicodeWord()) + "</tag><tag>" + std::string(word()) + "</tag></tags>", 6);
        // The bare angle brackets and ampersand are legal only inside the CDATA section. The words
        // after them cannot end it early, as none holds a bracket.
        if (items_ % 5 == 0)
            line("<note><![CDATA[Handle with care: <fragile> & keep dry; " + words(4) + "]]></note>", 6);
        line("</item>", 4);
    }

    // Short descriptions stay on one line; long ones wrap as people write them.
    void description(const std::string& id)
    {
        // Leaves the description element open, so both ways on from here must close it. The entity
        // and the character reference are written as they are, for the parser to resolve.
        const std::string opening = "<description>A " + words(3) + " item &amp; " + words(4) + ", caf&#233; grade";
        if (next(4) != 0) {
            line(opening + "; <em>" + words(2) + "</em>.</description>", 6);
            return;
        }
        line(opening, 6);
        // Adds 2 to 4 lines of 8 to 12 words. With the opening and the line that holds the link, a
        // long description takes 4 to 6 lines.
        const int wrapped = 2 + static_cast<int>(next(3));
        for (int i = 0; i < wrapped; ++i)
            line(words(8 + static_cast<int>(next(5))), 8);
        line("see <link href=\"https://example.com/items/" + id + "\">the item page</link>.</description>", 8);
    }

    GeneratorTarget target_;
    std::mt19937 random_;
    std::string text_;
    // Equals the number of line feeds in the text, so wantsMore need not search a large string
    // each time.
    std::size_t lines_ = 0;
    long sections_ = 0;
    // Runs on across sections. Starting again in each section would repeat the ids, which must be
    // unique in the whole document; the letters s and i keep sections and items apart.
    long items_ = 0;
};

// A flat list of records under one root element, each record on a few
// short lines.
class RecordsWriter {
public:
    explicit RecordsWriter(std::uint32_t seed) : random_(seed) {}

    std::string write(const GeneratorTarget& target)
    {
        // Any shape other than identifiedRecords is written as dense records. The settings for
        // comments and Unicode text are not read by this writer.
        const bool identified = target.shape == DocumentShape::identifiedRecords;
        text_.reserve(target.minBytes + 4096);
        text_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (target.documentType)
            text_ += identified ? kIdentifiedType : kDenseType;
        text_ += "<records>\n";
        const std::string_view closing = "</records>\n";
        // Counts the closing line in advance. The dense form with its document type starts at 10:
        // the XML declaration, 7 lines of type, the root's opening and its closing. With 20 lines
        // wanted, two records of 5 lines give exactly 20.
        std::size_t lines = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1;
        do {
            if (identified)
                identifiedRecord();
            else
                denseRecord();
            lines += kRecordLines;
        } while (text_.size() + closing.size() < target.minBytes || lines < target.minLines);
        text_ += closing;
        return std::move(text_);
    }

private:
    // Must equal the number of line feeds in each of the two record forms, because the loop adds
    // it without looking at the text.
    static constexpr std::size_t kRecordLines = 5;
    static constexpr std::string_view kDenseType =
        "<!DOCTYPE records [\n"
        "  <!ELEMENT records (record*)>\n"
        "  <!ELEMENT record (name, price, stock)>\n"
        "  <!ELEMENT name (#PCDATA)>\n"
        "  <!ELEMENT price (#PCDATA)>\n"
        "  <!ELEMENT stock (#PCDATA)>\n"
        "]>\n";
    static constexpr std::string_view kIdentifiedType =
        "<!DOCTYPE records [\n"
        "  <!ELEMENT records (record*)>\n"
        "  <!ELEMENT record (name, price, note)>\n"
        "  <!ATTLIST record id ID #REQUIRED sku CDATA #REQUIRED>\n"
        "  <!ELEMENT name (#PCDATA)>\n"
        "  <!ELEMENT price (#PCDATA)>\n"
        "  <!ATTLIST price currency (EUR|USD|GBP) #REQUIRED>\n"
        "  <!ELEMENT note (#PCDATA)>\n"
        "]>\n";

    std::uint32_t next(std::uint32_t below) { return random_() % below; }
    std::string_view word() { return kWords[next(kWords.size())]; }
    std::string words(int count)
    {
        // Starts with a word before the loop, so even a count of 0 gives one word, unlike the
        // catalogue's function of the same name.
        std::string out(word());
        for (int i = 1; i < count; ++i)
            out.append(" ").append(word());
        return out;
    }
    std::string amount() { return std::to_string(1 + next(999)) + "." + std::to_string(10 + next(90)); }

    void denseRecord()
    {
        text_ += "  <record>\n    <name>" + words(2) + "</name>\n    <price>" + amount() + "</price>\n    <stock>" +
                 std::to_string(next(5000)) + "</stock>\n  </record>\n";
    }

    void identifiedRecord()
    {
        // Counts from 1. The letter r is put before the number because an XML ID may not begin
        // with a digit.
        const long id = ++records_;
        text_ += "  <record id=\"r" + std::to_string(id) + "\" sku=\"SKU-" + std::to_string(100000 + id * 37 % 900000) +
                 "\">\n    <name>" + words(3) + "</name>\n    <price currency=\"" +
                 std::string(kCurrencies[next(kCurrencies.size())]) + "\">" + amount() + "</price>\n    <note>" +
                 words(4) + "</note>\n  </record>\n";
    }

    std::mt19937 random_;
    std::string text_;
    long records_ = 0;
};

}  // namespace

std::string generateCatalogue(const GeneratorTarget& target)
{
    // Each call makes a new writer, so nothing carries over between documents. A shape added to
    // the enum would go to the records writer unless it is handled here.
    if (target.shape != DocumentShape::catalogue)
        return RecordsWriter(target.seed).write(target);
    return CatalogueWriter(target.seed).write(target);
}

}  // namespace quillon::bench
