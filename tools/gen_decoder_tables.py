#!/usr/bin/env python3
"""Writes the shift_jis, cp932, euc-jp and windows-1252 mapping tables for text/text_decoding.cpp.

Every table entry is read from Python's own codecs (errors='strict'), which are the
behaviour the C++ decoders reproduce. The script then checks that the tables, used
the way the decoders use them, give exactly the codecs' result for every 1- and
2-byte input and every 0x8F-prefixed 3-byte euc-jp input (windows-1252: every byte), and writes
text/text_decoding_tables.{h,cpp}.

    tools/gen_decoder_tables.py            # regenerate the tables
    tools/gen_decoder_tables.py --golden   # print the digests the decoder test checks
"""

import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
NO_CHAR = 0xFFFF  # a byte that is no character on its own
NO_ROW = 0xFF  # a byte that starts no pair
TRAIL_COLUMNS = 188  # shift_jis trail bytes 40-7E and 80-FC
JIS_COLUMNS = 94  # euc-jp bytes A1-FE


def decode(data, codec):
    try:
        return data.decode(codec, "strict")
    except UnicodeDecodeError:
        return None


def trail_column(byte):
    if 0x40 <= byte <= 0x7E:
        return byte - 0x40
    if 0x80 <= byte <= 0xFC:
        return byte - 0x41
    return None


def trail_byte(column):
    return column + 0x40 if column < 0x3F else column + 0x41


def single_table(codec):
    table = []
    for byte in range(256):
        text = decode(bytes([byte]), codec)
        table.append(NO_CHAR if text is None else ord(text))
    return table


def pair_row(codec, lead):
    """The codec's characters for `lead` + each trail column, 0 where unassigned."""
    row = []
    for column in range(TRAIL_COLUMNS):
        text = decode(bytes([lead, trail_byte(column)]), codec)
        assert text is None or (len(text) == 1 and 0 < ord(text) < 0x10000), (lead, column)
        row.append(0 if text is None else ord(text))
    return row


def build_double_byte(singles):
    """One table of 188-column rows shared by shift_jis and cp932; a row is stored once."""
    rows, lead_rows = [], {}
    for codec in ("cp932", "shift_jis"):
        lead_rows[codec] = [NO_ROW] * 256
        for lead in range(256):
            if singles[codec][lead] != NO_CHAR:
                continue
            row = pair_row(codec, lead)
            if not any(row):
                continue
            if row not in rows:
                rows.append(row)
            lead_rows[codec][lead] = rows.index(row)
    assert len(rows) < NO_ROW
    return rows, lead_rows


def build_jisx0212():
    rows, lead_row = [], [NO_ROW] * 256
    for second in range(0xA1, 0xFF):
        row = []
        for third in range(0xA1, 0xFF):
            text = decode(bytes([0x8F, second, third]), "euc_jp")
            assert text is None or (len(text) == 1 and 0 < ord(text) < 0x10000)
            row.append(0 if text is None else ord(text))
        if any(row):
            lead_row[second] = len(rows)
            rows.append(row)
    return rows, lead_row


def build_windows_1252_c1():
    """windows-1252's characters for 80-9F, NO_CHAR for its five undefined bytes; every
    other byte is the code point of its own value, as in iso-8859-1."""
    for byte in list(range(0x80)) + list(range(0xA0, 0x100)):
        assert decode(bytes([byte]), "cp1252") == chr(byte), byte
    return single_table("cp1252")[0x80:0xA0]


# The decoders' use of the tables, mirrored here to check the tables against the codecs.


def table_decode_sjis(data, single, lead_row, rows):
    out, i = [], 0
    while i < len(data):
        char = single[data[i]]
        if char != NO_CHAR:
            out.append(chr(char))
            i += 1
            continue
        if lead_row[data[i]] == NO_ROW or i + 1 == len(data):
            return None
        column = trail_column(data[i + 1])
        char = 0 if column is None else rows[lead_row[data[i]]][column]
        if not char:
            return None
        out.append(chr(char))
        i += 2
    return "".join(out)


def table_decode_euc(data, sjis_lead_row, rows, x0212_lead_row, x0212_rows):
    out, i = [], 0
    in_jis = lambda b: 0xA1 <= b <= 0xFE
    while i < len(data):
        b = data[i]
        if b < 0x80:
            out.append(chr(b))
            i += 1
        elif b == 0x8E:
            if i + 1 == len(data) or not 0xA1 <= data[i + 1] <= 0xDF:
                return None
            out.append(chr(0xFF61 + data[i + 1] - 0xA1))
            i += 2
        elif b == 0x8F:
            if i + 2 >= len(data) or x0212_lead_row[data[i + 1]] == NO_ROW:
                return None
            if not in_jis(data[i + 2]):
                return None
            char = x0212_rows[x0212_lead_row[data[i + 1]]][data[i + 2] - 0xA1]
            if not char:
                return None
            out.append(chr(char))
            i += 3
        elif in_jis(b):
            if i + 1 == len(data) or not in_jis(data[i + 1]):
                return None
            row = b - 0xA1
            lead = (row >> 1) + (0x81 if row < 62 else 0xC1)
            if sjis_lead_row[lead] == NO_ROW:
                return None
            char = rows[sjis_lead_row[lead]][(row & 1) * JIS_COLUMNS + data[i + 1] - 0xA1]
            if not char:
                return None
            out.append(chr(char))
            i += 2
        else:
            return None
    return "".join(out)


def short_inputs(prefix=b""):
    for a in range(256):
        yield prefix + bytes([a])
    for a in range(256):
        for b in range(256):
            yield prefix + bytes([a, b])


def check(singles, rows, lead_rows, x0212_rows, x0212_lead_row, windows_1252_c1):
    for byte in range(256):
        char = windows_1252_c1[byte - 0x80] if 0x80 <= byte < 0xA0 else byte
        assert (None if char == NO_CHAR else chr(char)) == decode(bytes([byte]), "cp1252"), byte
    for codec in ("shift_jis", "cp932"):
        for data in short_inputs():
            got = table_decode_sjis(data, singles[codec], lead_rows[codec], rows)
            assert got == decode(data, codec), (codec, data.hex())
    for data in list(short_inputs()) + list(short_inputs(b"\x8f")):
        got = table_decode_euc(data, lead_rows["shift_jis"], rows, x0212_lead_row, x0212_rows)
        assert got == decode(data, "euc_jp"), ("euc_jp", data.hex())


def c_array(name, element, values, per_line, width):
    lines = []
    for start in range(0, len(values), per_line):
        chunk = values[start : start + per_line]
        lines.append("    " + ", ".join(f"0x{v:0{width}X}" for v in chunk) + ",")
    return f"const {element} {name} = {{\n" + "\n".join(lines) + "\n};\n"


def c_rows(name, element, rows, columns):
    body = []
    for row in rows:
        body.append("    {")
        for start in range(0, columns, 12):
            chunk = row[start : start + 12]
            body.append("        " + ", ".join(f"0x{v:04X}" for v in chunk) + ",")
        body.append("    },")
    return f"const {element} {name}[][{columns}] = {{\n" + "\n".join(body) + "\n};\n"


def write_tables():
    singles = {codec: single_table(codec) for codec in ("shift_jis", "cp932")}
    rows, lead_rows = build_double_byte(singles)
    x0212_rows, x0212_lead_row = build_jisx0212()
    windows_1252_c1 = build_windows_1252_c1()
    check(singles, rows, lead_rows, x0212_rows, x0212_lead_row, windows_1252_c1)

    version = f"{sys.version_info.major}.{sys.version_info.minor}"
    header = f"""\
// Mapping tables for the shift_jis, cp932, euc-jp and windows-1252 decoders in text_decoding.cpp.
// Generated by tools/gen_decoder_tables.py from Python {version}'s codecs; do not edit.
#ifndef VANTREL_TEXT_TEXT_DECODING_TABLES_H_
#define VANTREL_TEXT_TEXT_DECODING_TABLES_H_

#include <cstdint>

namespace vantrel::decoding_tables {{

// Single-byte tables give a byte's character, or kNoChar when the byte is no
// character on its own. Lead-row tables give the row of kDoubleByte (or of
// kJisX0212) for a lead byte, or kNoRow when no pair starts with it. A row entry
// of 0 is an unassigned pair.
inline constexpr uint16_t kNoChar = 0x{NO_CHAR:04X};
inline constexpr uint8_t kNoRow = 0x{NO_ROW:02X};

// shift_jis and cp932: row = lead byte; column = trail byte 40-7E -> 0-62, 80-FC -> 63-187.
// The euc-jp JIS X 0208 pair (r, c), both A1-FE, is the shift_jis pair with lead
// (r - 0xA1) / 2 + (r < 0xDF ? 0x81 : 0xC1) and column ((r - 0xA1) % 2) * 94 + c - 0xA1.
inline constexpr int kTrailColumns = {TRAIL_COLUMNS};
extern const uint16_t kShiftJisSingle[256];
extern const uint16_t kCp932Single[256];
extern const uint8_t kShiftJisLeadRow[256];
extern const uint8_t kCp932LeadRow[256];
extern const uint16_t kDoubleByte[][kTrailColumns];

// euc-jp 8F b2 b3: row from b2, column b3 - 0xA1 (b3 in A1-FE).
inline constexpr int kJisColumns = {JIS_COLUMNS};
extern const uint8_t kJisX0212LeadRow[256];
extern const uint16_t kJisX0212[][kJisColumns];

// windows-1252 80-9F: the character of byte b at b - 0x80, kNoChar for the five
// bytes it leaves undefined; every other byte is U+00XX, as in iso-8859-1.
extern const uint16_t kWindows1252C1[32];

}}  // namespace vantrel::decoding_tables

#endif  // VANTREL_TEXT_TEXT_DECODING_TABLES_H_
"""
    source = f"""\
// Mapping tables for the shift_jis, cp932, euc-jp and windows-1252 decoders in text_decoding.cpp.
// Generated by tools/gen_decoder_tables.py from Python {version}'s codecs; do not edit.
#include "text/text_decoding_tables.h"

namespace vantrel::decoding_tables {{

// clang-format off
{c_array("kShiftJisSingle[256]", "uint16_t", singles["shift_jis"], 12, 4)}
{c_array("kCp932Single[256]", "uint16_t", singles["cp932"], 12, 4)}
{c_array("kShiftJisLeadRow[256]", "uint8_t", lead_rows["shift_jis"], 16, 2)}
{c_array("kCp932LeadRow[256]", "uint8_t", lead_rows["cp932"], 16, 2)}
{c_rows("kDoubleByte", "uint16_t", rows, TRAIL_COLUMNS)}
{c_array("kJisX0212LeadRow[256]", "uint8_t", x0212_lead_row, 16, 2)}
{c_rows("kJisX0212", "uint16_t", x0212_rows, JIS_COLUMNS)}
{c_array("kWindows1252C1[32]", "uint16_t", windows_1252_c1, 8, 4)}// clang-format on

}}  // namespace vantrel::decoding_tables
"""
    (ROOT / "text/text_decoding_tables.h").write_text(header)
    (ROOT / "text/text_decoding_tables.cpp").write_text(source)
    data = 2 * (len(rows) * TRAIL_COLUMNS + len(x0212_rows) * JIS_COLUMNS + 512 + 32) + 3 * 256
    print(f"{len(rows)} double-byte rows, {len(x0212_rows)} JIS X 0212 rows, {data} bytes")


# Golden digests: FNV-1a 64 over every input of a class, each result written as its
# UTF-8 text followed by 0xFE, or as 0xFF when decoding fails.

GOLDEN_CODECS = {"utf-8": "utf-8", "shift_jis": "shift_jis", "cp932": "cp932", "euc-jp": "euc_jp",
                 "utf-16-le": "utf-16-le", "utf-16-be": "utf-16-be",
                 "windows-1252": "cp1252", "iso-8859-1": "latin-1"}


def class_inputs(length, first_lo, first_hi):
    tails = [b""]
    for _ in range(length - 1):
        tails = [t + bytes([b]) for t in tails for b in range(256)]
    for first in range(first_lo, first_hi + 1):
        for tail in tails:
            yield bytes([first]) + tail


def digest(codec, length, first_lo, first_hi):
    h = 0xCBF29CE484222325
    for data in class_inputs(length, first_lo, first_hi):
        text = decode(data, codec)
        for byte in b"\xff" if text is None else text.encode("utf-8") + b"\xfe":
            h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def print_golden():
    classes = [(name, 1, 0x00, 0xFF) for name in GOLDEN_CODECS]
    classes += [(name, 2, 0x00, 0xFF) for name in GOLDEN_CODECS]
    classes += [("euc-jp", 3, 0x8F, 0x8F), ("utf-8", 3, 0xE0, 0xF4)]
    for name, length, lo, hi in classes:
        h = digest(GOLDEN_CODECS[name], length, lo, hi)
        print(f"{name} {length} 0x{lo:02X} 0x{hi:02X} 0x{h:016X}")


if __name__ == "__main__":
    if sys.argv[1:] == ["--golden"]:
        print_golden()
    elif sys.argv[1:]:
        sys.exit(__doc__)
    else:
        write_tables()
