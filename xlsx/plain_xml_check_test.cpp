/*
 * Holds PlainXmlCheck to its one promise, that what it vouches for is well-formed, with expat as
 * the judge. Both the check and expat are reduced to an Outcome, so a single comparison covers the
 * verdict and the row count. One test runs a table of small documents, whole and cut up; the other
 * damages a realistic sheet at random. The comparison goes one way: where the check is unsure,
 * expat may still accept the document.
 */
#include "xlsx/plain_xml_check.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace vantrel {
namespace {

// From expat, `vouched` means that the parse succeeded. Equality takes in the rows too, so a
// miscount fails a comparison even when both sides accept the document.
struct Outcome {
    bool vouched;
    uint64_t rows;
    bool operator==(const Outcome&) const = default;
};

// The check's outcome with the document cut at `cuts` (ascending offsets).
Outcome check(const std::string& xml, std::initializer_list<size_t> cuts = {}) {
    PlainXmlCheck check;
    size_t from = 0;
    // What feed returns here can be dropped: once unsure, the check takes nothing more and the
    // last feed reports it. Cuts {3, 4} of ten bytes feed bytes 0-2, then 3, then 4-9.
    for (size_t cut : cuts) {
        check.feed(std::string_view(xml).substr(from, cut - from), false);
        from = cut;
    }
    // With a cut at the very end this piece is empty, but it must still be fed, since only `last`
    // asks for the final verdict.
    const bool vouched = check.feed(std::string_view(xml).substr(from), true);
    return {vouched, check.rows()};
}

// What expat says: well-formed or not, and the "row" elements it began.
Outcome expat(const std::string& xml) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    uint64_t rows = 0;
    // The handler is a plain function pointer and can capture nothing, so the counter reaches it
    // as expat's user data.
    XML_SetUserData(parser, &rows);
    XML_SetStartElementHandler(parser, [](void* rows, const XML_Char* name, const XML_Char**) {
        // The parser was created without namespace handling, so names arrive as written and
        // "x:row" does not count.
        if (std::strcmp(name, "row") == 0) ++*static_cast<uint64_t*>(rows);
    });
    // The whole text goes in as the final buffer, which makes an element still open at its end an
    // error.
    const bool ok =
        XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), true) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return {ok, rows};
}

// Must stay above kSheet, which is built from it: these strings are initialized in the order they
// are defined.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Rows as the workbook writes them: cells of numbers, of text with
// references and characters beyond ASCII, of runs, empty cells.
const std::string kSheet =
    kDeclaration +
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheetData><row r=\"1\" spans=\"1:3\"><c r=\"A1\" s=\"1\"><v>12</v></c>"
    "<c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> a &lt;b&gt; &amp; "
    "&quot;c&quot; &apos;d&apos; &#9;&#x1F600; ]] ] > 差分 \xF0\x9F\x98\x80</t></is></c>"
    "<c r=\"C1\" s='2'/></row><row r=\"2\" hidden=\"1\" outlineLevel=\"1\">"
    "<c r=\"A2\" t=\"inlineStr\"><is><r><rPr><color rgb=\"FFFF0000\"/></rPr>"
    "<t>x</t></r><r><t>y</t></r></is></c></row><row r=\"3\"/></sheetData>"
    "<pageMargins left=\"0.7\" right='0.7 \"&gt;]]>'/></worksheet>\n";

TEST(PlainXmlCheck, VouchesForPlainDocumentsOnlyAndCountsTheirRows) {
    struct Case {
        const char* name;
        std::string xml;
        bool vouched;
        // Compared only for documents vouched for; elsewhere the count depends on where the check
        // gave up.
        uint64_t rows = 0;
    };
    const Case cases[] = {
        {"the sheet", kSheet, true, 3},
        {"no declaration", "<a><row/></a>", true, 1},
        {"the shorter declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
        {"spaces around", "<a  b = 'x'\n/>\r\n ", true},
        {"a prefixed row is not a row", "<a><x:row/><rows/></a>", true},
        // Left to the full parser, well-formed or not.
        {"a comment", "<a><!-- c --></a>", false},
        {"a CDATA section", "<a><![CDATA[x]]></a>", false},
        {"a document type", "<!DOCTYPE a><a/>", false},
        {"a processing instruction", "<a><?pi x?></a>", false},
        {"a declaration not at the start", " <?xml version=\"1.0\"?><a/>", false},
        {"another declaration", "<?xml version=\"1.0\"?><a/>", false},
        {"a name beyond ASCII", "<a><\xC3\xA9/></a>", false},
        {"DEL", "<a>\x7F</a>", false},
        {"a C1 control", "<a>\xC2\x85</a>", false},
        {"a noncharacter", "<a>\xEF\xB7\x90</a>", false},
        // Not well-formed.
        {"nothing", "", false},
        {"only a declaration", kDeclaration, false},
        {"text before the root", "x<a/>", false},
        {"text after the root", "<a/>x", false},
        {"two roots", "<a/><b/>", false},
        {"an open root", "<a><b></b>", false},
        {"ends crossed", "<a><b></a></b>", false},
        {"an end tag alone", "</a>", false},
        {"an end tag of another name", "<a></ab>", false},
        {"an end tag with attributes", "<a></a x=\"1\">", false},
        {"a space after '<'", "< a/>", false},
        {"an attribute twice", "<a b=\"1\" b=\"2\"/>", false},
        {"attributes unspaced", "<a b=\"1\"c=\"2\"/>", false},
        {"an attribute unquoted", "<a b=1/>", false},
        {"an attribute without value", "<a b/>", false},
        {"quotes unmatched", "<a b=\"1'/>", false},
        {"'<' in a value", "<a b=\"<\"/>", false},
        {"']]>' in text", "<a>]]></a>", false},
        {"an unknown entity", "<a>&nbsp;</a>", false},
        {"an unended reference", "<a>&amp</a>", false},
        {"a reference to NUL", "<a>&#0;</a>", false},
        {"a reference to a surrogate", "<a>&#xD800;</a>", false},
        {"a reference with 'X'", "<a>&#X41;</a>", false},
        {"a reference without digits", "<a>&#;</a>", false},
        {"a reference too long", "<a>&#x0000000041;</a>", false},
        {"an overlong form", "<a>\xC0\x80</a>", false},
        {"a surrogate", "<a>\xED\xA0\x80</a>", false},
        {"beyond U+10FFFF", "<a>\xF4\x90\x80\x80</a>", false},
        {"a byte no UTF-8 has", "<a>\xF5</a>", false},
        {"a continuation alone", "<a>\x80</a>", false},
        {"a sequence cut by '<'", "<a>\xE5\xB7</a>", false},
        {"U+FFFE", "<a>\xEF\xBF\xBE</a>", false},
        {"a control character", "<a>\x01</a>", false},
        {"a cut tag", "<a><b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = check(c.xml);
        EXPECT_EQ(whole.vouched, c.vouched);
        if (c.vouched) {
            EXPECT_EQ(whole.rows, c.rows);
            EXPECT_EQ(expat(c.xml), whole);
        }
        // Cut anywhere, once or at every byte, the answer is the same.
        for (size_t cut = 0; cut <= c.xml.size(); ++cut) {
            // Offsets 0 and size are included, so an empty first piece and an empty last one are
            // tried as well: the five bytes of "<a><b" get six cuts. ASSERT stops at the first bad
            // cut instead of reporting each.
            ASSERT_EQ(check(c.xml, {cut}).vouched, c.vouched) << "cut at " << cut;
        }
        PlainXmlCheck bytes;
        // The view points at the loop's own variable, overwritten or gone by the next byte, so
        // this passes only if the check copies what it holds back.
        for (char byte : c.xml) bytes.feed(std::string_view(&byte, 1), false);
        EXPECT_EQ(bytes.feed("", true), c.vouched);
        if (c.vouched) {
            EXPECT_EQ(bytes.rows(), c.rows);
        }
    }
}

TEST(PlainXmlCheck, WhatItVouchesForExpatFindsWellFormed) {
    // The sheet damaged at random: bytes changed, put in, taken out, copied
    // from elsewhere in it. Whenever the check vouches, expat must agree.
    std::mt19937 random(20261216);
    // Drawn byte by byte, so the halves of a UTF-8 character usually land alone, next to markup
    // characters and a control.
    const std::string alphabet = "<>/&;#x\"'=]! ?-abrow:\xC3\xA9\xEF\xBF\x80\x01\t";
    int vouched = 0, damaged = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string xml = kSheet;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            // Never a division by zero: three edits take out at most 24 bytes, far fewer than the
            // sheet has.
            const size_t at = random() % xml.size();
            const char byte = alphabet[random() % alphabet.size()];
            switch (random() % 4) {
                case 0:
                    xml[at] = byte;
                    break;
                case 1:
                    xml.insert(xml.begin() + static_cast<long>(at), byte);
                    break;
                case 2:
                    xml.erase(at, 1 + random() % 8);
                    break;
                default: {
                    // Copied text brings in whole bits of real markup, such as a second attribute
                    // or a stray end tag, which single bytes seldom form.
                    const std::string copied = xml.substr(random() % xml.size(), 1 + random() % 16);
                    xml.insert(at, copied);
                }
            }
        }
        // Three pieces, the middle one a single byte: 900 bytes would be fed as 300, 1 and 599.
        const Outcome outcome = check(xml, {xml.size() / 3, xml.size() / 3 + 1});
        const Outcome truth = expat(xml);
        if (outcome.vouched) {
            ++vouched;
            ASSERT_EQ(truth, outcome) << xml;
        }
        // No round adds to both counts, as the ASSERT above ends the test if one would. Rounds in
        // neither are well-formed documents the check left to expat.
        if (!truth.vouched) ++damaged;
    }
    // Both kinds came up often: the comparison was made, and damage was
    // there to miss.
    EXPECT_GT(vouched, 2000);
    EXPECT_GT(damaged, 5000);
}

}  // namespace
}  // namespace vantrel
