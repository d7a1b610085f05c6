/*
 * Tells a file's byte layout from its first bytes and decides which layout its text is written
 * back in. wideEncodingNamed turns a declared name into a unit size and an optional byte order;
 * declarationFits and writeBackEncoding compare that with the layout the file was read in, both
 * through sameOrder.
 */
#include "text/file_encoding.h"

namespace quillon {

std::size_t FileEncoding::unitSize() const
{
    switch (form) {
    case ByteForm::utf16le:
    case ByteForm::utf16be:
        return 2;
    case ByteForm::utf32le:
    case ByteForm::utf32be:
        return 4;
    case ByteForm::bytes:
        break;
    }
    return 1;
}

std::string_view FileEncoding::byteOrderMarkBytes() const
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes: a view made from a plain literal would end at the first
    // one, leaving the UTF-32BE mark empty.
    switch (form) {
    case ByteForm::utf16le:
        return "\xFF\xFE"sv;
    case ByteForm::utf16be:
        return "\xFE\xFF"sv;
    case ByteForm::utf32le:
        return "\xFF\xFE\0\0"sv;
    case ByteForm::utf32be:
        return "\0\0\xFE\xFF"sv;
    case ByteForm::bytes:
        break;
    }
    return {};
}

std::string_view FileEncoding::formName() const
{
    switch (form) {
    case ByteForm::utf16le:
        return "UTF-16LE";
    case ByteForm::utf16be:
        return "UTF-16BE";
    case ByteForm::utf32le:
        return "UTF-32LE";
    case ByteForm::utf32be:
        return "UTF-32BE";
    case ByteForm::bytes:
        break;
    }
    return "bytes";
}

FileEncoding detectFileEncoding(std::string_view head)
{
    using namespace std::string_view_literals;
    struct Signature {
        std::string_view start;
        ByteForm form;
        bool byteOrderMark;
    };
    // The four-byte marks first: FF FE 00 00 also begins like UTF-16's mark.
    static constexpr Signature kSignatures[] = {
        {"\0\0\xFE\xFF"sv, ByteForm::utf32be, true}, {"\xFF\xFE\0\0"sv, ByteForm::utf32le, true},
        {"\xFE\xFF"sv, ByteForm::utf16be, true},     {"\xFF\xFE"sv, ByteForm::utf16le, true},
        {"\0\0\0<"sv, ByteForm::utf32be, false},     {"<\0\0\0"sv, ByteForm::utf32le, false},
        {"\0<\0?"sv, ByteForm::utf16be, false},      {"<\0?\0"sv, ByteForm::utf16le, false},
    };
    // A head shorter than a signature does not match it, so an empty file comes out as bytes
    // without a mark.
    for (const Signature& signature : kSignatures) {
        if (head.starts_with(signature.start))
            return {signature.form, signature.byteOrderMark};
    }
    return {};
}

std::optional<WideEncodingName> wideEncodingNamed(std::string_view name)
{
    // Upper case without hyphens and underscores: "ISO-10646-UCS-2" becomes "ISO10646UCS2" and,
    // once the prefix is cut, "UCS2".
    std::string key;
    for (char c : name) {
        if (c != '-' && c != '_')
            key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (key.starts_with("ISO10646"))
        key.erase(0, 8);
    WideEncodingName wide;
    // The order is read before the suffix is cut: "UTF-16LE" leaves "UTF16" with bigEndian false,
    // while plain "UTF-16" leaves bigEndian unset, which sameOrder accepts for either order.
    if (key.ends_with("LE") || key.ends_with("BE")) {
        wide.bigEndian = key.ends_with("BE");
        key.resize(key.size() - 2);
    }
    if (key == "UTF16" || key == "UCS2")
        wide.unitSize = 2;
    else if (key == "UTF32" || key == "UCS4")
        wide.unitSize = 4;
    else
        return std::nullopt;
    return wide;
}

namespace {

bool sameOrder(const FileEncoding& read, const WideEncodingName& name)
{
    return !name.bigEndian || *name.bigEndian == read.bigEndian();
}

}  // namespace

bool declarationFits(const FileEncoding& read, std::string_view declaredEncoding)
{
    if (!read.isWide() || declaredEncoding.empty())
        return true;
    const std::optional<WideEncodingName> name = wideEncodingNamed(declaredEncoding);
    return name && name->unitSize == read.unitSize() && sameOrder(read, *name);
}

FileEncoding writeBackEncoding(const FileEncoding& read, std::string_view declaredEncoding)
{
    if (declaredEncoding.empty())
        return read;
    const std::optional<WideEncodingName> name = wideEncodingNamed(declaredEncoding);
    // A name that is not wide, such as "UTF-8", gives plain bytes without a mark even for a file
    // read as UTF-16.
    if (!name)
        return {};
    if (name->unitSize == read.unitSize() && sameOrder(read, *name))
        return read;
    // Only a name without an order gets a mark, since nothing else would tell the order: for a
    // file read as bytes, "UTF-16" gives UTF-16LE with a mark and "UTF-16BE" gives big-endian
    // without one.
    const bool big = name->bigEndian.value_or(false);
    if (name->unitSize == 2)
        return {big ? ByteForm::utf16be : ByteForm::utf16le, !name->bigEndian};
    return {big ? ByteForm::utf32be : ByteForm::utf32le, !name->bigEndian};
}

}  // namespace quillon
