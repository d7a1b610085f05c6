#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target under fuzz/corpus/TARGET/.

The seeds are committed; run this again only to change them. Each target gets
the same real documents (declarations, DTDs, entities, CDATA, comments,
instructions, namespaces, 8-bit and 16-bit encodings, broken documents,
entity bombs, line-ending variants) plus a few inputs of its own.
"""

import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
OPS = b"@@OPS@@"


def billion_laughs(levels=9, where="content"):
    dtd = b'<!DOCTYPE r [\r\n<!ELEMENT r (#PCDATA)>\r\n<!ATTLIST r a CDATA #IMPLIED>\r\n<!ENTITY lol0 "lol">\r\n'
    for level in range(1, levels + 1):
        refs = b"".join(b"&lol%d;" % (level - 1) for _ in range(10))
        dtd += b'<!ENTITY lol%d "%s">\r\n' % (level, refs)
    dtd += b"]>\r\n"
    if where == "content":
        return dtd + b"<r>&lol%d;</r>\r\n" % levels
    return dtd + b'<r a="&lol%d;"/>\r\n' % levels


def quadratic(entity_size=8000, refs=3000):
    return (b'<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY a "' + b"A" * entity_size + b'">]>\r\n<r>'
            + b"&a;" * refs + b"</r>\r\n")


CATALOGUE = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE catalogue [
  <!ELEMENT catalogue (book+)>
  <!ELEMENT book (title, price?)>
  <!ATTLIST book id ID #REQUIRED lang CDATA "en">
  <!ELEMENT title (#PCDATA)>
  <!ELEMENT price (#PCDATA)>
  <!ENTITY pub "Quillon Press &amp; Sons">
]>
<catalogue>
    <book id="b1" lang="fr">
        <title>Les Mis&#233;rables &pub;</title>
        <price>12.50</price>
    </book>
    <book id="b2">
        <title>Caf\u00e9 cr\u00e8me</title>
    </book>
</catalogue>
"""

MIXED = """<?xml version="1.0"?>
<!-- a comment before the root -->
<?xml-stylesheet type="text/xsl" href="style.xsl"?>
<doc>
  <![CDATA[ <not> & markup ]]>
  <p>Some <b>bold</b> and <i>italic</i> text, a URL http://example.org/x?y=1 and 3.14e-2.</p>
  <!-- a comment
       over two lines -->
  <?target some data?>
  <empty/>
  <quote a='single' b="double"/>
</doc>
"""

NAMESPACES = """<?xml version="1.0" encoding="utf-8" standalone="yes"?>
<p:root xmlns:p="urn:example:p" xmlns="urn:example:default" xmlns:q="urn:example:q">
  <child q:attr="1">text</child>
  <p:child><q:leaf/></p:child>
  <plain xmlns="">no namespace</plain>
</p:root>
"""

INVALID_BY_DTD = """<?xml version="1.0"?>
<!DOCTYPE r [<!ELEMENT r (a)><!ELEMENT a EMPTY>]>
<r><b/></r>
"""

EXTERNAL = """<?xml version="1.0"?>
<!DOCTYPE r SYSTEM "http://example.org/r.dtd" [<!ENTITY ext SYSTEM "file:///etc/passwd">]>
<r>&ext;</r>
"""


def documents():
    latin1 = ('<?xml version="1.0" encoding="ISO-8859-1"?>\r\n<r a="\u00e9t\u00e9">'
              "cr\u00e8me br\u00fbl\u00e9e \u00a7 \u00bd</r>\r\n").encode("latin-1")
    cp1252 = ('<?xml version="1.0" encoding="windows-1252"?>\r\n<r>\u20ac \u201cquotes\u201d</r>\r\n').encode("cp1252")
    utf8 = ('<?xml version="1.0" encoding="UTF-8"?>\r\n<r>\u00e9\u00e8 \u03b1\u03b2 \u20ac \U0001F600</r>\r\n').encode("utf-8")
    utf16 = '<?xml version="1.0" encoding="UTF-16"?>\r\n<r>\u00e9\u20ac</r>\r\n'
    docs = {
        "catalogue_dtd_entities.xml": CATALOGUE.replace("\n", "\r\n").encode("utf-8"),
        "comments_cdata_pi.xml": MIXED.encode("utf-8"),
        "namespaces.xml": NAMESPACES.encode("utf-8"),
        "latin1_accents.xml": latin1,
        "windows1252.xml": cp1252,
        "utf8_accents.xml": utf8,
        "utf8_bom.xml": b"\xef\xbb\xbf" + utf8,
        "utf16le_bom.xml": b"\xff\xfe" + utf16.encode("utf-16-le"),
        "utf16be_bom.xml": b"\xfe\xff" + utf16.encode("utf-16-be"),
        "invalid_by_dtd.xml": INVALID_BY_DTD.encode(),
        "external_resources.xml": EXTERNAL.encode(),
        "broken_unclosed.xml": b"<?xml version=\"1.0\"?>\r\n<r><a>text</r>\r\n",
        "broken_attribute.xml": b"<r a=\"1\" a=\"2\" b=noquote/>",
        "broken_unknown_encoding.xml": b"<?xml version=\"1.0\" encoding=\"x-no-such\"?><r/>",
        "broken_utf8.xml": b"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xe9\xff\xc3</r>",
        "broken_undeclared_prefix.xml": b"<a:r/>",
        "broken_two_roots.xml": b"<r/><s/>",
        "billion_laughs_content.xml": billion_laughs(),
        "billion_laughs_attribute.xml": billion_laughs(where="attribute"),
        "billion_laughs_small.xml": billion_laughs(levels=3),
        "quadratic_blowup.xml": quadratic(),
        "line_endings_lf.xml": b"<r>\n  <a>1</a>\n  <b/>\n</r>\n",
        "line_endings_cr.xml": b"<r>\r  <a>1</a>\r  <b/>\r</r>\r",
        "line_endings_crlf.xml": b"<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>\r\n",
        "line_endings_mixed_no_final.xml": b"<r>\r\n\t<a>1</a>\n\r<b/>\r\r\n</r>",
        "mixed_content.xml": b"<r>text<b>bold</b>more <i>x</i> tail</r>",
        "deep.xml": b"<e>" * 200 + b"</e>" * 200,
        "empty.xml": b"",
        "whitespace_only.xml": b"  \r\n\t\r\n",
    }
    return docs


def text_model_seeds():
    # Text, the marker, then operation bytes: op number, then its arguments.
    # The regression seeds are inputs that once found a fault.
    return {
        "regression_undo_delete_line_adds_a_space.ops": b"\nab" + OPS + b"\x01\x00\x02\x0a\x01\x01\x01\x00\x08",
        "regression_redo_delete_line_without_lines.ops": b"x" + OPS + b"\x00\x00\x04\x0e\x00\x03\x0b\x08",
        "regression_redo_overwrite_without_lines.ops": b"x" + OPS + b"\x00\x00\x07\x0e\x00\x11\x01\x61\x0b\x0b\x0c\x0c",
        "utf8_characters_and_stray_bytes.ops": "<r>\u4e2d\u6587 caf\u00e9 \U0001f600</r>\n\ufeff\u3042".encode()
        + b" caf\xe9 \xe2x\x82\xac" + OPS + b"\x00\x00\x18\x16\x04\x05\x16\x07\x05\x04\x04\x0b\x0c\x17\x03\x02\x0a"
        + b"\x13\x01\x15\x03\x11\x16\x05\x06\x0a\x00\x09\x13\x00\x0b\x0b\x0c\x14\x08",
        "tabs_and_nul.txt": b"a\tb\t\tc\r\nline two\x00hidden after NUL",
        "typing_enter_undo.ops": b"  <r>\r\n    <a/>\r\n</r>" + OPS + b"\x00\x00\x08\x00\x05hello\x02\x02\x0b\x0b\x0c",
        "paste_and_delete_line.ops": b"one\r\ntwo\r\nthree" + OPS + b"\x00\x00\x06\x07\x07x\r\ny\tz\x08\x0b\x0b\x0c\x0c",
        "select_and_type.ops": b"abc def ghi" + OPS + b"\x00\x00\x05\x09\x00\x01\x02\x00\x01\x06\x01\x41\x04\x06\x0b",
    }


def styler_seeds():
    return {
        "comment_over_lines.ops": b"<r><!-- one\r\ntwo\r\nthree --></r>" + OPS + b"\x08\x00\x01\x02\x04\x03\x04\x01",
        "open_quote_over_lines.ops": b"<r a=\"one\r\ntwo\">\r\n'x\r\ny'</r>" + OPS + b"\x06\x02\x00\x04\x01\x03\x04\x00",
        "line_comment_and_url.txt": b"// not xml\r\nwww.example.org mailto:a@b.c <a href=\"https://x.y/z\"/>\r\n-1.5E3 +7",
    }


def xml_document_seeds():
    # Choices: parse options, encoding, indent, auto-indent, additions, names.
    return {
        "regression_add_child_name_not_utf8.ops": b"<r/>" + OPS + b"\x01\x00\x01\x01\x01\x01\x02a\xff\x01",
        "regression_blanks_before_a_line_break.xml": b"<r>  \nx</r>",
        "add_to_catalogue.ops": CATALOGUE.encode() + OPS + b"\x01\x00\x01\x01\x02\x00\x00\x00\x01\x00",
        "latin1_to_utf16.ops": documents()["latin1_accents.xml"] + OPS + b"\x00\x04\x01\x01\x01\x00\x00\x00",
        "namespaces_prefixed_child.ops": NAMESPACES.encode() + OPS + b"\x03\x01\x00\x01\x01\x01\x04p:new\x00",
        "unknown_encoding.ops": b"<r><a/></r>" + OPS + b"\x02\x06\x01\x01\x01\x00",
        # Enough children for a validating parse to free them before the end,
        # the last one breaking the model.
        "many_children_validated.ops": b"<!DOCTYPE r [<!ELEMENT r (a*)><!ELEMENT a EMPTY><!ATTLIST a i ID #IMPLIED>]>\n<r>\n"
        + b"".join(b'<a i="x%d"/>\n' % n for n in range(100)) + b"<b/>\n</r>" + OPS + b"\x01\x00",
    }


def formatter_seeds():
    return {
        "regression_blanks_before_a_line_break.xml": b"<r>  \nx</r>",
        "regression_declared_utf16_kept.xml": b'<?xml version="1.0" encoding="UTF-16"?><r/>',
        "regression_instruction_named_like_a_declaration.xml": b'<?xmlA on="0" encodingUTF-8"?><r/>',
        "encoding_past_the_window.xml": b'<?xml version="1.0"                              encoding="ISO-8859-1"?><\xff a="\xe9"/>',
    }


def find_seeds():
    # Searches: flags (down, whole word, match case, walk on), caret, selection, text.
    return {
        "whole_words.ops": b"the cat scattered cats\r\nCAT  \r\n cat\t\r\n" + OPS + b"\x03\x0b\x01\x01\x00\x00\x03cat",
        "upwards_in_selection.ops": b"abcabcabc abc\r\nxabc" + OPS + b"\x04\x08\x03\x02\x05\x01\x02\x03\x03\x00\x03ABC",
        "long_line.txt": b"x" * 100 + b"needle" + b"y" * 50 + b"needle   \r\n",
    }


def write(target, seeds):
    folder = os.path.join(CORPUS, target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def main():
    docs = documents()
    write("fuzz_text_model", {**docs, **text_model_seeds()})
    write("fuzz_styler", {**docs, **styler_seeds()})
    write("fuzz_xml_document", {**docs, **xml_document_seeds()})
    write("fuzz_formatter", {**docs, **formatter_seeds()})
    write("fuzz_find", {**docs, **find_seeds()})


if __name__ == "__main__":
    main()
