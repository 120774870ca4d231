// Tests of the workbook writer: marked texts as the sheet's XML holds them,
// and the save: whole files only, nothing half-written.
#include "xlsx/workbook.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>

#include "base/worker.h"
#include "tests/temp_dir.h"
#include "xlsx/saved_file_check.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Counts files and folders directly in `folder`, without going into subfolders. The save tests
// compare this count with what should be there, so a temporary file left beside the target shows
// whatever its name is.
int entries(const std::string& folder) {
    return static_cast<int>(std::distance(fs::directory_iterator(folder), {}));
}

// Gives the first sheet two rows and the second three, which is why the tests that save it check
// against the row counts {2, 3}, in the order the sheets are added. A change to the rows here has
// to be carried over to those counts.
void fill(Workbook& book) {
    Sheet& summary = book.add_sheet("vantrel", SheetMode::kBuffered);
    // Row 2 goes in before row 1, which a buffered sheet takes because it keeps its cells until
    // the save. The streamed sheet below would refuse the second call.
    summary.text(2, 2, "later row first");
    summary.text(1, 1, "title");
    Sheet& detail = book.add_sheet("sh001", SheetMode::kStreamed);
    // Set before the first row, as a streamed sheet needs.
    detail.set_autofilter(2, 1, 3, 12);
    for (uint32_t row = 1; row <= 3; ++row) detail.number(row, 1, row);
}

// A report of the two sheets of fill(), saved in `dir`.
std::string saved_report(const TempDir& dir) {
    // Parallelism 2 lets workers take part, so the file that the damage tests start from has been
    // through the threaded path.
    std::string target = dir.file("report.xlsx");
    Workbook book(target, 2);
    fill(book);
    // An EXPECT and not an ASSERT, because a function that returns a value cannot use the early
    // `return;` inside gtest's ASSERT macros.
    EXPECT_TRUE(book.save());
    return target;
}

// Runs with parallelism 1 and 2, since both must give a whole file. The workbook is closed before
// the file is checked and the folder counted, so what its destructor does is included.
TEST(Workbook, SavesAWholeFileAndNothingElse) {
    for (unsigned parallelism : {1u, 2u}) {
        TempDir dir;
        std::string target = dir.file("report.xlsx");
        {
            Workbook book(target, parallelism);
            fill(book);
            EXPECT_FALSE(fs::exists(target));  // nothing before the save
            ASSERT_TRUE(book.save());
        }
        // The list holds the expected rows of each sheet in order: 2 for the buffered sheet, 3 for
        // the streamed one.
        EXPECT_TRUE(verify_workbook_file(target, {2, 3}));
        EXPECT_EQ(entries(dir.path()), 1);  // no temporary file left
    }
}

TEST(Workbook, AWorkerThatFailsFailsTheSaveAndOneThatCannotStartIsNotMissed) {
    // A worker's failure reaches save(), and the temporary file goes with
    // the workbook; without the worker's thread, the calling thread does
    // its work.
    const std::string_view workers[] = {worker_name::kRowsDeflater,
                                        worker_name::kSavedFileCheck};
    // Two workers times two faults make four rounds, each with its own folder, so nothing left by
    // one round can be counted in the next.
    for (std::string_view worker : workers) {
        for (WorkerFault fault : {WorkerFault::kThrows, WorkerFault::kCannotStart}) {
            SCOPED_TRACE(std::string(worker) + (fault == WorkerFault::kThrows ? ", throws"
                                                                                : ", no thread"));
            TempDir dir;
            // An older file stands at the target, so the test can tell a save that left it alone
            // from one that replaced it.
            std::string target = dir.write("report.xlsx", "the earlier report");
            // The fault is set by worker name, apart from any workbook, and stays until it is
            // cleared. It has to be in place before the book is built, as rows may reach the
            // deflater while they are being added.
            inject_worker_fault(worker, fault);
            {
                Workbook book(target, 2);
                fill(book);
                if (fault == WorkerFault::kThrows) {
                    // The worker's exception has to arrive as the same type on the calling thread.
                    // EXPECT rather than ASSERT keeps the test running on a mismatch, so the line
                    // that clears the fault is still reached.
                    EXPECT_THROW(book.save(), std::bad_alloc);
                } else {
                    EXPECT_TRUE(book.save());
                }
            }
            // Cleared before the file is checked, so that the fault cannot touch that check or a
            // later round.
            inject_worker_fault(worker, WorkerFault::kNone);
            // Counted after the workbook's scope has closed: when save() throws, the temporary
            // file goes with the workbook, not with the call. The one entry is the target, old or
            // new.
            EXPECT_EQ(entries(dir.path()), 1);  // no temporary file left
            if (fault == WorkerFault::kThrows) {
                EXPECT_EQ(testing::read_all(target), "the earlier report");
            } else {
                EXPECT_TRUE(verify_workbook_file(target, {2, 3}));
            }
        }
    }
}

// Three targets that cannot be written: one in a folder that does not exist, one that is itself a
// folder, and that folder with a trailing slash. save() must return false for them, not throw.
TEST(Workbook, FailedSaveLeavesTheTargetAlone) {
    TempDir dir;
    fs::create_directory(dir.file("folder.xlsx"));
    const std::string targets[] = {dir.file("missing/report.xlsx"), dir.file("folder.xlsx"),
                                   dir.file("folder.xlsx/")};
    for (const std::string& target : targets) {
        {
            Workbook book(target);
            fill(book);
            EXPECT_FALSE(book.save()) << target;
        }
        // The single entry is folder.xlsx. A temporary file, or a "missing" folder created on the
        // way, would make it two.
        EXPECT_EQ(entries(dir.path()), 1) << target;
        EXPECT_TRUE(fs::is_directory(dir.file("folder.xlsx")));
        // With the trailing slash the target could be taken as a place inside the folder, so the
        // inside must be empty too.
        EXPECT_EQ(entries(dir.file("folder.xlsx")), 0);
    }
}

TEST(Workbook, ABookDroppedUnsavedWhileItsWorkerDeflatesIsTakenDownWhole) {
    // As when a failure unwinds the report: the worker still has rows to
    // deflate, and must be done with them before what it writes to goes.
    TempDir dir;
    // How far the worker has got when the book goes depends on timing, so five rounds give an
    // ordering mistake more chances to show.
    for (int round = 0; round < 5; ++round) {
        // Declared inside the loop, so each round ends in the destructor without a save().
        Workbook book(dir.file("dropped.xlsx"), 2);
        for (const char* title : {"first", "second", "third"}) {
            Sheet& sheet = book.add_sheet(title, SheetMode::kStreamed);
            // Three sheets of 20000 rows leave plenty to deflate. Moving to the next sheet also
            // ends the stream of the one before, so the book is dropped after several streams, not
            // just one.
            for (uint32_t row = 1; row <= 20000; ++row) sheet.text(row, 1, "row text to deflate");
        }
    }
    // Neither the target, which appears only with a save, nor a temporary file may be there.
    EXPECT_EQ(entries(dir.path()), 0);
}

// The byte halfway through the deflated data of the entry `name`.
size_t middle_of_entry_data(const std::string& path, const char* name) {
    unzFile zip = unzOpen64(path.c_str());
    EXPECT_NE(zip, nullptr);
    unz_file_info64 info{};
    uint64_t at = 0;
    // The entry has to be opened before its position is asked for. If a step fails, `at` stays 0,
    // which the check at the end reports.
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK) {
        // Nothing has been read yet, so the stream position is where the compressed data starts.
        // With data from byte 1000 and 600 compressed bytes, the result is 1300, well away from
        // the headers on either side.
        at = unzGetCurrentFileZStreamPos64(zip) + info.compressed_size / 2;
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    EXPECT_GT(at, 0u);
    return static_cast<size_t>(at);
}

// The first two checks keep the file intact and change the expected counts; the others keep the
// counts and damage the bytes.
TEST(Workbook, VerifyRejectsDamagedFiles) {
    TempDir dir;
    std::string target = saved_report(dir);
    std::string bytes = testing::read_all(target);
    EXPECT_FALSE(verify_workbook_file(target, {2, 3, 1}));  // a sheet missing
    EXPECT_FALSE(verify_workbook_file(target, {2, 4}));     // a row missing
    // A zip keeps its directory of entries at the end, so the first half of the file has lost it.
    dir.write("cut.xlsx", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(verify_workbook_file(dir.file("cut.xlsx"), {2, 3}));
    // A bit flipped inside a part's data, the library's and the program's.
    for (const char* name : {"xl/workbook.xml", "xl/worksheets/sheet2.xml"}) {
        // A fresh copy for each part, so that one flip is tested at a time. The offset is looked
        // up in the undamaged target and holds for the copy, which has the same bytes.
        std::string flipped = bytes;
        flipped[middle_of_entry_data(target, name)] ^= 0x20;
        dir.write("flipped.xlsx", flipped);
        EXPECT_FALSE(verify_workbook_file(dir.file("flipped.xlsx"), {2, 3})) << name;
    }
}

// Copies the zip at `from` to `to` entry by entry, with sound checksums,
// passing each entry's text through `edit`.
void rewrite_zip(const std::string& from, const std::string& to,
                 const std::function<void(const std::string&, std::string&)>& edit) {
    unzFile in = unzOpen64(from.c_str());
    // APPEND_STATUS_CREATE starts a new file, so callers can use the same `to` again in a loop
    // without keeping entries from the round before.
    zipFile out = zipOpen64(to.c_str(), APPEND_STATUS_CREATE);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with
    // whatever is at `to`.
    ASSERT_TRUE(in != nullptr && out != nullptr);
    for (int at = unzGoToFirstFile(in); at == UNZ_OK; at = unzGoToNextFile(in)) {
        char name[512];
        unz_file_info64 info;
        ASSERT_EQ(unzGetCurrentFileInfo64(in, &info, name, sizeof name, nullptr, 0, nullptr, 0),
                  UNZ_OK);
        // Sized to the whole uncompressed entry, so that one read fetches it; the read must return
        // exactly that many bytes.
        std::string data(info.uncompressed_size, '\0');
        ASSERT_EQ(unzOpenCurrentFile(in), UNZ_OK);
        ASSERT_EQ(unzReadCurrentFile(in, data.data(), static_cast<unsigned>(data.size())),
                  static_cast<int>(data.size()));
        unzCloseCurrentFile(in);
        // Edited before the new entry is written, so its sizes and checksum are worked out from
        // the changed text. `data` may grow or shrink here.
        edit(name, data);
        ASSERT_EQ(zipOpenNewFileInZip64(out, name, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(out, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(out);
    }
    unzClose(in);
    // Closing writes the zip's directory; until then the copy cannot be read.
    zipClose(out, nullptr);
}

TEST(Workbook, VerifyParsesEveryPartAndCountsRows) {
    // Damage that keeps every checksum sound: only reading the XML finds it.
    TempDir dir;
    std::string target = saved_report(dir);
    const std::string detail = "xl/worksheets/sheet2.xml";
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        bool whole;
    };
    const Case cases[] = {
        {"unchanged", [](std::string&) {}, true},
        {"a row lost",
         [](std::string& xml) {
             // The lazy `.*?` stops at the first </row>, so row 2 goes and row 3 stays. The XML is
             // still well-formed, and the count of 2 against the expected 3 has to give it away.
             xml = std::regex_replace(xml, std::regex("<row r=\"2\".*?</row>"), "");
         },
         false},
        {"cut inside a row",
         [](std::string& xml) {
             // Everything from the start tag of row 3 on is dropped and the open elements are
             // closed again. What is left parses, with 2 rows in place of 3.
             xml = xml.substr(0, xml.find("<row r=\"3\"")) + "</sheetData></worksheet>";
         },
         false},
        {"a character XML forbids",
         [](std::string& xml) { xml.replace(xml.find("<row"), 0, "\xEF\xBF\xBF"); }, false},
        // Well-formed, but not of the plain kind the program writes: expat
        // reads it.
        {"a comment", [](std::string& xml) { xml.insert(xml.find("<row"), "<!-- - -->"); },
         true},
        {"a comment and a row lost",
         [](std::string& xml) {
             // The comment sends the part to expat, as in the case before; the lost row then shows
             // that rows are counted on that path too.
             xml.insert(xml.find("<row"), "<!-- - -->");
             xml = std::regex_replace(xml, std::regex("<row r=\"2\".*?</row>"), "");
         },
         false},
    };
    for (const Case& c : cases) {
        std::string copy = dir.file(std::string(c.name) + ".xlsx");
        // Copies each entry and edits just the second sheet's part, so a failed check points to
        // that edit. The "unchanged" case shows that the copying itself does no harm.
        rewrite_zip(target, copy, [&](const std::string& name, std::string& data) {
            if (name == detail) c.edit(data);
        });
        EXPECT_EQ(verify_workbook_file(copy, {2, 3}), c.whole) << c.name;
    }
}

// The text of zip entry `name` of the workbook at `path`.
std::string entry_text(const std::string& path, const std::string& name) {
    // Gives an empty string when the zip or the entry cannot be opened, so the callers' searches
    // in it fail instead of crashing.
    unzFile zip = unzOpen64(path.c_str());
    std::string data;
    if (zip != nullptr && unzLocateFile(zip, name.c_str(), 1) == UNZ_OK &&
        unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        int n;
        while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) data.append(buffer, n);
        unzCloseCurrentFile(zip);
    }
    if (zip != nullptr) unzClose(zip);
    return data;
}

// Covers code points up to U+FFFF, the most that four hex digits can name, so three bytes are
// enough. U+FFFF becomes EF BF BF.
void append_utf8(char32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // For code points of up to 11 bits: U+00E9 gives C3 (0xC0 | 3) and A9 (0x80 | 0x29).
        // Shifts bind tighter than & and |, so these expressions need no more brackets.
        out->push_back(static_cast<char>(0xC0 | c >> 6));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | c >> 12));
        out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The text of one <t> element as a spreadsheet reads it: entities, then
// "_xHHHH_" escapes undone.
std::string read_t(const std::string& xml) {
    // Holds the text with its entities undone. The escapes are undone in a second pass over it,
    // because an entity can stand for a character that only then is looked at as text.
    std::string plain;
    for (size_t i = 0; i < xml.size();) {
        static const std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
        bool matched = false;
        // There is no break after a match: the loop goes on from the new `i` and may take another
        // entity, which does no harm. Comparing at the very end of the string is allowed and does
        // not match.
        for (auto [entity, ch] : kEntities) {
            if (xml.compare(i, entity.size(), entity) == 0) {
                plain.push_back(ch);
                i += entity.size();
                matched = true;
            }
        }
        if (!matched) plain.push_back(xml[i++]);
    }
    std::string out;
    // An escape is seven characters long: `_x`, four hex digits and `_`. The `^` ties the match to
    // the start of the window cut out below.
    std::regex escape("^_x([0-9A-Fa-f]{4})_");
    for (size_t i = 0; i < plain.size();) {
        std::smatch m;
        // Near the end the window is shorter than seven characters and cannot match, so the rest
        // is copied as it is. It is a named string because the match keeps iterators into it.
        std::string rest = plain.substr(i, 7);
        if (std::regex_search(rest, m, escape)) {
            // The decoded character goes straight to `out` and is not scanned again. So
            // `_x005F_x0041_` reads as `_x0041_`: the first seven characters give `_`, and
            // `x0041_` is then plain text.
            append_utf8(static_cast<char32_t>(std::stoul(m[1], nullptr, 16)), &out);
            i += 7;
        } else {
            out.push_back(plain[i++]);
        }
    }
    return out;
}

// A cell's pieces as the sheet's XML holds them: text and whether it is
// marked (bold and underlined); one unmarked piece for a plain text.
using Pieces = std::vector<std::pair<std::string, bool>>;

// The text between the first `open` (through its '>') and the `close` after
// it, within [from, to); `from` moves past `close`. Nothing when not found.
std::optional<std::string> element(const std::string& xml, const std::string& open,
                                   const std::string& close, size_t* from, size_t to) {
    // `open` may be the bare start of a tag, such as "<t", so that attributes do not matter: the
    // text begins after the next '>'. For <t xml:space="preserve">a</t> the result is "a".
    size_t begin = xml.find(open, *from);
    // On either early return `*from` keeps its value, so the caller can search for something else
    // from the same place.
    if (begin == std::string::npos || begin >= to) return std::nullopt;
    begin = xml.find('>', begin) + 1;
    size_t end = xml.find(close, begin);
    if (end == std::string::npos || end > to) return std::nullopt;
    *from = end + close.size();
    return xml.substr(begin, end - begin);
}

// `joined` gets the pieces' XML texts one after the other, as a reader that
// joins the pieces before it undoes escapes sees them.
Pieces pieces_of(const std::string& sheet_xml, const std::string& ref, std::string* joined) {
    joined->clear();
    size_t at = 0;
    std::optional<std::string> cell =
        element(sheet_xml, "<c r=\"" + ref + "\"", "</c>", &at, sheet_xml.size());
    // A missing cell gives no pieces at all, which differs from the single piece of a plain text,
    // so a lost cell cannot pass for an unmarked one.
    if (!cell) return {};
    Pieces pieces;
    size_t from = 0;
    while (std::optional<std::string> run = element(*cell, "<r>", "</r>", &from, cell->size())) {
        size_t in = 0;
        // The font is read only when the run starts with one. That moves `in` past </rPr>, so the
        // search for <t> begins after it; without a font `in` stays 0 and the run counts as
        // unmarked.
        std::string font = run->starts_with("<rPr>")
                               ? element(*run, "<rPr>", "</rPr>", &in, run->size()).value_or("")
                               : "";
        bool marked =
            font.find("<b/>") != std::string::npos && font.find("<u/>") != std::string::npos;
        std::string t = element(*run, "<t", "</t>", &in, run->size()).value_or("");
        // Kept raw and joined across the runs, while read_t() below decodes each run by itself. An
        // escape that forms only across a border shows in the first and not in the second.
        joined->append(t);
        pieces.emplace_back(read_t(t), marked);
    }
    // No <r> was found, so the cell's text stands in a <t> of its own.
    if (pieces.empty()) {
        from = 0;
        *joined = element(*cell, "<t", "</t>", &from, cell->size()).value_or("");
        pieces.emplace_back(read_t(*joined), false);
    }
    return pieces;
}

TEST(Workbook, VerifyFindsDamageInAnyPartWhicheverThreadReadsIt) {
    // The parts are shared out between two threads by size: damage in each
    // part in turn must be found all the same.
    TempDir dir;
    std::string target = saved_report(dir);
    std::vector<std::string> parts;
    // This first pass changes nothing; it uses the copy just to collect the part names.
    rewrite_zip(target, dir.file("names.xlsx"), [&](const std::string& name, std::string&) {
        if (name.ends_with(".xml") || name.ends_with(".rels")) parts.push_back(name);
    });
    // Guards the loop below, which would pass without testing anything if the list came out empty.
    ASSERT_GT(parts.size(), 5u);
    for (const std::string& part : parts) {
        std::string copy = dir.file("damaged.xlsx");
        rewrite_zip(target, copy, [&](const std::string& name, std::string& data) {
            // U+FFFF goes in just before the part's last tag. The checksum is made anew for the
            // changed text, so the part has to be parsed to its end for this to be found.
            if (name == part) data.insert(data.rfind('<'), "\xEF\xBF\xBF");
        });
        // The last argument is the number of threads to use, here 2.
        EXPECT_FALSE(verify_workbook_file(copy, {2, 3}, 2)) << part;
    }
}

TEST(Workbook, VerifyReadsALargeSheetInPiecesAndFindsDamageInAnyOfThem) {
    // A sheet part of over 16 MiB is parsed in pieces cut where rows start,
    // on two threads while a third inflates it: its rows are counted once
    // each, and damage anywhere in it, or across the cuts, is found.
    TempDir dir;
    std::string target = dir.file("large.xlsx");
    // Over 16 MiB (16,777,216 bytes) from 130000 rows takes about 129 bytes of XML per row, of
    // which the text gives 60. Shorter rows would need a higher count.
    constexpr uint32_t kRows = 130000;
    {
        Workbook book(target, 2);
        Sheet& sheet = book.add_sheet("large", SheetMode::kStreamed);
        const std::string text(60, 'x');
        for (uint32_t row = 1; row <= kRows; ++row) {
            sheet.number(row, 1, row);
            sheet.text(row, 2, text);
        }
        ASSERT_TRUE(book.save());
    }
    // An ASSERT, because a smaller part would leave the reading in pieces untested while the
    // checks below might still pass.
    ASSERT_GT(entry_text(target, "xl/worksheets/sheet1.xml").size(), 16u << 20);
    EXPECT_TRUE(verify_workbook_file(target, {kRows}, 1));
    EXPECT_TRUE(verify_workbook_file(target, {kRows}, 2));
    // One row fewer than the sheet has must fail as well: a row counted twice at a cut would
    // otherwise go unnoticed.
    EXPECT_FALSE(verify_workbook_file(target, {kRows - 1}, 2));
    // Its workers' failures reach the caller; without their threads, the
    // calling thread checks it alone.
    for (std::string_view worker : {worker_name::kSheetInflater, worker_name::kSheetParser}) {
        SCOPED_TRACE(worker);
        inject_worker_fault(worker, WorkerFault::kThrows);
        // Run with 2 threads so that the named worker is wanted. Its exception must come out of
        // the check, not turn into a plain false.
        EXPECT_THROW(verify_workbook_file(target, {kRows}, 2), std::bad_alloc);
        inject_worker_fault(worker, WorkerFault::kCannotStart);
        EXPECT_TRUE(verify_workbook_file(target, {kRows}, 2));
        // Even with the work back on the calling thread, a wrong count has to be found; a check
        // that skipped the part would pass the line above.
        EXPECT_FALSE(verify_workbook_file(target, {kRows - 1}, 2));
        // Set back in each round, so that just one worker is faulty at a time and the checks after
        // the loop run without a fault.
        inject_worker_fault(worker, WorkerFault::kNone);
    }
    // Where in the part: near the start, in the middle, near the end.
    auto row_near = [](const std::string& xml, double where) {
        // Moves on from the given fraction of the text to the next row start: in 20,000,000 bytes,
        // 0.5 searches from byte 10,000,000. Edits made there stand between two rows, not inside a
        // tag.
        return xml.find("<row", static_cast<size_t>(xml.size() * where));
    };
    const struct {
        const char* name;
        std::function<void(std::string&)> edit;
        // False unless a case says otherwise; the comment read by expat is the one that sets it to
        // true.
        bool whole = false;
    } damage[] = {
        {"a character XML forbids near the end",
         [&](std::string& xml) { xml.insert(row_near(xml, 0.99), "\xEF\xBF\xBF"); }},
        {"an element left open in the middle",
         [&](std::string& xml) { xml.insert(row_near(xml, 0.5), "<x>"); }},
        {"a row left open near the start",
         [&](std::string& xml) { xml.erase(xml.find("</row>", row_near(xml, 0.01)), 6); }},
        {"the rows' element closed early, in the middle",
         [&](std::string& xml) { xml.insert(row_near(xml, 0.5), "</sheetData>"); }},
        {"a comment in the middle, which expat reads",
         [&](std::string& xml) { xml.insert(row_near(xml, 0.5), "<!-- - -->"); }, true},
    };
    for (const auto& d : damage) {
        std::string copy = dir.file("damaged.xlsx");
        rewrite_zip(target, copy, [&](const std::string& name, std::string& data) {
            if (name == "xl/worksheets/sheet1.xml") d.edit(data);
        });
        EXPECT_EQ(verify_workbook_file(copy, {kRows}, 2), d.whole) << d.name;
    }
    std::string flipped = testing::read_all(target);
    // Flipped in the zip's own bytes, so unlike in the cases above no checksum is made anew to fit
    // the damage.
    flipped[flipped.size() / 2] ^= 0x20;
    dir.write("flipped.xlsx", flipped);
    EXPECT_FALSE(verify_workbook_file(dir.file("flipped.xlsx"), {kRows}, 2));
}

TEST(Workbook, MarkedTextsKeepTheirTextInRuns) {
    // One character over what a cell holds. Its case adds a marked "b", so the cut takes away the
    // whole marked run and leaves nothing to mark.
    const std::string over_cut(kMaxCellUnits + 1, 'a');
    const struct {
        const char* name;
        std::string text;
        // The ends are byte offsets, not characters. In the Japanese case each character takes 3
        // bytes: five unmarked ones end at 15, the marked one at 18 and the last two at 24.
        std::vector<TextRun> runs;
        // The pieces to be found after neighbouring runs of one kind are joined and empty ones
        // dropped: ends 1 and 2, both marked, in "ab  cd" come back as the single piece "ab".
        Pieces want;  // one unmarked piece: written as a plain text
        WriteStatus status;
    } cases[] = {
        {"a marked word",
         "keep NEW keep",
         {{5, false}, {8, true}, {13, false}},
         {{"keep ", false}, {"NEW", true}, {" keep", false}},
         WriteStatus::kOk},
        {"a marked start, runs of one kind joined",
         "ab  cd",
         {{1, true}, {2, true}, {6, false}},
         {{"ab", true}, {"  cd", false}},
         WriteStatus::kOk},
        {"an escape-like text split between runs",
         "a_x0041_b",
         {{4, false}, {9, true}},
         {{"a_x0", false}, {"041_b", true}},
         WriteStatus::kOk},
        {"an escape-like text ending a run",
         "a_x0041_b",
         {{7, true}, {9, false}},
         {{"a_x0041", true}, {"_b", false}},
         WriteStatus::kOk},
        {"NUL, U+FFFF and XML's own characters",
         std::string("<a\0&\xEF\xBF\xBF>", 8),
         {{2, false}, {3, true}, {8, false}},
         {{"<a", false}, {std::string(1, '\0'), true}, {"&\xEF\xBF\xBF>", false}},
         WriteStatus::kOk},
        {"Japanese",
         "設定値を変更する",
         {{15, false}, {18, true}, {24, false}},
         {{"設定値を変", false}, {"更", true}, {"する", false}},
         WriteStatus::kOk},
        {"empty runs skipped",
         "xy",
         {{0, true}, {1, false}, {1, true}, {2, true}},
         {{"x", false}, {"y", true}},
         WriteStatus::kOk},
        {"one run only", "whole", {{5, true}}, {{"whole", false}}, WriteStatus::kOk},
        {"runs short of the text", "whole", {{2, true}}, {{"whole", false}}, WriteStatus::kOk},
        {"not UTF-8", "ab\xFF", {{2, false}, {3, true}}, {{"ab\\xFF", false}}, WriteStatus::kOk},
        {"a run ending inside a character", "設定", {{1, true}, {6, false}}, {{"設定", false}},
         WriteStatus::kOk},
        {"over the cut",
         over_cut + "b",
         {{kMaxCellUnits + 1, false}, {kMaxCellUnits + 2, true}},
         {{std::string(kMaxCellUnits, 'a'), false}},
         WriteStatus::kTruncated},
    };
    Style fill, marked;
    fill.fill = 0xB09EB9;
    // Both are set because pieces_of() takes a run as marked only when its font has bold and
    // underline together. `fill` sets neither, so unmarked runs cannot be mistaken for marked
    // ones.
    marked.bold = marked.underline = true;
    marked.font_color = 0xC00000;
    // The same cases go through both paths: written at once, or kept with their runs and written
    // at the save.
    for (SheetMode mode : {SheetMode::kStreamed, SheetMode::kBuffered}) {
        TempDir dir;
        std::string target = dir.file("r.xlsx");
        {
            Workbook book(target);
            Sheet& sheet = book.add_sheet("s", mode);
            uint32_t row = 0;
            for (const auto& c : cases) {
                WriteStatus status = sheet.marked_text(++row, 1, c.text, c.runs, fill, marked);
                // A buffered sheet's cells are written, and cut, at the save.
                if (mode == SheetMode::kStreamed) {
                    EXPECT_EQ(status, c.status) << c.name;
                }
            }
            ASSERT_TRUE(book.save());  // which also counts the rows and parses the sheet
        }
        std::string xml = entry_text(target, "xl/worksheets/sheet1.xml");
        uint32_t row = 0;
        for (const auto& c : cases) {
            // Cases were written one per row from row 1, so the counter finds them again in the
            // same order. The searches include the quote after the reference, which keeps A1 from
            // matching A10.
            std::string ref = "A" + std::to_string(++row);
            std::string joined;
            EXPECT_EQ(pieces_of(xml, ref, &joined), c.want) << c.name;
            std::string whole;
            for (const auto& piece : c.want) whole += piece.first;
            // Checks the runs' texts read as one. If "a_x0" and "041_b" were written unescaped,
            // each piece would look right, but joined they would read as "aAb".
            EXPECT_EQ(read_t(joined), whole) << c.name;
            // The fill stays the cell's whatever the runs.
            EXPECT_NE(xml.find("<c r=\"" + ref + "\" s=\"1\""), std::string::npos) << c.name;
        }
    }
}

TEST(Workbook, RowOutlinesStandOnTheirRows) {
    // The fields are level, hidden and collapsed: `folded` is a hidden row in one group, `above`
    // the visible summary row that shows the "+".
    const RowOutline folded{1, true, false};
    const RowOutline above{0, false, true};
    for (SheetMode mode : {SheetMode::kStreamed, SheetMode::kBuffered}) {
        TempDir dir;
        std::string target = dir.file("r.xlsx");
        {
            Workbook book(target);
            Sheet& sheet = book.add_sheet("s", mode);
            sheet.set_outline_summary(OutlineSummary::kAbove);
            sheet.text(1, 1, "above the group");
            // Given after the row's cell here, and before it for rows 2 and 3: both orders must
            // work while the row is the current one.
            EXPECT_EQ(sheet.set_row_outline(1, above), WriteStatus::kOk);
            for (uint32_t row = 2; row <= 3; ++row) {
                EXPECT_EQ(sheet.set_row_outline(row, folded), WriteStatus::kOk);
                sheet.number(row, 1, row);
            }
            EXPECT_EQ(sheet.set_row_outline(4, folded), WriteStatus::kOk);  // a row without cells
            sheet.text(5, 2, "after");
            if (mode == SheetMode::kStreamed) {
                // Row 5 has been started, so a streamed sheet cannot go back to row 4. A buffered
                // one could, so this is tried in one mode only.
                EXPECT_EQ(sheet.set_row_outline(4, folded), WriteStatus::kOutOfRange);
            }
            // The row limit holds in both modes, and the refusal must not spoil the save that
            // follows.
            EXPECT_EQ(sheet.set_row_outline(kMaxRows + 1, folded), WriteStatus::kOutOfRange);
            ASSERT_TRUE(book.save());  // which also counts the rows
        }
        std::string xml = entry_text(target, "xl/worksheets/sheet1.xml");
        std::vector<std::string> rows;
        // The space after "row" keeps the pattern to row elements. It also matches self-closed
        // ones, which row 4 needs.
        std::regex row_tag("<row [^>]*>");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), row_tag);
             it != std::sregex_iterator(); ++it) {
            rows.push_back(it->str());
        }
        // Compared as whole tags, so attribute order counts too. Level 0 writes no outlineLevel,
        // row 4 closes itself because it has no cells, and row 5, without an outline, has just its
        // number.
        const std::vector<std::string> want = {
            "<row r=\"1\" collapsed=\"1\">",
            "<row r=\"2\" hidden=\"1\" outlineLevel=\"1\">",
            "<row r=\"3\" hidden=\"1\" outlineLevel=\"1\">",
            "<row r=\"4\" hidden=\"1\" outlineLevel=\"1\"/>",
            "<row r=\"5\">",
        };
        EXPECT_EQ(rows, want) << static_cast<int>(mode);
        EXPECT_NE(xml.find("<outlinePr summaryBelow=\"0\"/>"), std::string::npos);
        // The deepest level used in the sheet, here 1.
        EXPECT_NE(xml.find("outlineLevelRow=\"1\""), std::string::npos);
    }
}

TEST(Workbook, StreamedRowsOnlyGoDownwardsAndStopAtTheLastRow) {
    TempDir dir;
    Workbook book(dir.file("r.xlsx"));
    Sheet& sheet = book.add_sheet("s", SheetMode::kStreamed);
    EXPECT_EQ(sheet.text(5, 1, "five"), WriteStatus::kOk);
    // Refused by its return value alone; the sheet stays usable, as the next call shows.
    EXPECT_EQ(sheet.text(4, 1, "four"), WriteStatus::kOutOfRange);
    // Rows may be skipped: the jump from 5 to the last row is fine as long as it goes down.
    EXPECT_EQ(sheet.text(kMaxRows, 1, "last"), WriteStatus::kOk);
    EXPECT_EQ(sheet.text(kMaxRows + 1, 1, "beyond"), WriteStatus::kOutOfRange);
    // The refused row just before has not moved the sheet on, so the last row still takes a second
    // cell. A cut text is reported but written, and does not fail the save.
    EXPECT_EQ(sheet.text(kMaxRows, 2, std::string(kMaxCellUnits + 1, 'a')),
              WriteStatus::kTruncated);
    EXPECT_TRUE(book.save());
}

// Rows go to the worker one sheet at a time; a sheet written again after
// another took over keeps its later rows (and the row the library held
// back) after the earlier ones, in a part that reads back whole.
TEST(Workbook, SheetsWrittenInTurnKeepTheirRowsInOrder) {
    TempDir dir;
    std::string target = dir.file("r.xlsx");
    {
        Workbook book(target, 2);
        // The parts are numbered in the order the sheets are added: summary is sheet1.xml, first
        // is sheet2.xml and second is sheet3.xml.
        Sheet& summary = book.add_sheet("summary", SheetMode::kBuffered);
        Sheet& first = book.add_sheet("first", SheetMode::kStreamed);
        Sheet& second = book.add_sheet("second", SheetMode::kStreamed);
        for (uint32_t row = 1; row <= 3000; ++row) first.number(row, 1, row);
        // Writing to `second` ends the stream of `first`, whose row 3000 could still take more
        // cells.
        second.text(1, 1, "second");
        // Goes back to the row that was current when `second` took over. Its new cell has to join
        // A3000 in that row, not start a second row 3000.
        first.text(3000, 2, "same row, later");
        for (uint32_t row = 3001; row <= 3005; ++row) first.number(row, 1, row);
        summary.text(1, 1, "summary");
        ASSERT_TRUE(book.save());  // which reads every part back
    }
    std::string xml = entry_text(target, "xl/worksheets/sheet2.xml");
    std::regex cell_tag("<c r=\"([A-Z]+[0-9]+)\"");
    std::vector<std::string> cells;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell_tag);
         it != std::sregex_iterator(); ++it) {
        cells.push_back((*it)[1]);
    }
    // A1 to A3005, with B3000 right after A3000, makes 3006 references. Comparing the full lists
    // finds cells that are lost, doubled or out of order.
    std::vector<std::string> want;
    for (uint32_t row = 1; row <= 3005; ++row) {
        want.push_back("A" + std::to_string(row));
        if (row == 3000) want.push_back("B3000");
    }
    EXPECT_EQ(cells, want);
    EXPECT_NE(xml.find("same row, later"), std::string::npos);
    EXPECT_NE(entry_text(target, "xl/worksheets/sheet3.xml").find("second"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
