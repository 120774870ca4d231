"""The headers of a zip file's entries read with struct, each local header
beside its central directory entry, and what is wrong with them: Zip64 fields
where no size or offset needs them, headers that disagree, data that does not
match its sizes and checksum. Runs on its own too:

    python3 tests/zip_entries.py REPORT.xlsx
"""

import struct
import sys
import zlib

ZIP64_FIELD = 0x0001
# A 32-bit size or offset field holds values below this; the value itself
# sends the reader to the Zip64 field.
LIMIT = 0xFFFFFFFF
LOCAL, CENTRAL, END, END64, LOCATOR64 = (b"PK\3\4", b"PK\1\2", b"PK\5\6", b"PK\6\6", b"PK\6\7")


def extra_fields(data):
    """{ID: bytes} of a header's extra fields."""
    fields, at = {}, 0
    while at + 4 <= len(data):
        field_id, size = struct.unpack_from("<HH", data, at)
        fields[field_id] = data[at + 4:at + 4 + size]
        at += 4 + size
    return fields


class Entry:
    """One entry: its central directory fields, its local header's, and its
    sizes and offset with the Zip64 field's values put in."""

    def __init__(self, f, central, at):
        (_, self.made_by, self.version, self.flags, self.method, _, _, self.crc,
         compressed, size, name_size, extra_size, comment_size, _, _, _,
         offset) = struct.unpack_from("<4sHHHHHHIIIHHHHHII", central, at)
        self.name = central[at + 46:at + 46 + name_size].decode("utf-8", "replace")
        self.central_extra = extra_fields(
            central[at + 46 + name_size:at + 46 + name_size + extra_size])
        self.central_fields = (size, compressed, offset)
        self.header_size = 46 + name_size + extra_size + comment_size
        # Zip64 values stand in this order, each only when its field says so.
        values = list(struct.unpack("<%dQ" % (len(self.central_extra.get(ZIP64_FIELD, b"")) // 8),
                                    self.central_extra.get(ZIP64_FIELD, b"")))
        self.zip64_values = list(values)
        resolved = []
        for field in (size, compressed, offset):
            resolved.append(values.pop(0) if field == LIMIT and values else field)
        self.size, self.compressed, self.offset = resolved

        f.seek(self.offset)
        local = f.read(30)
        (self.local_signature, self.local_version, self.local_flags, _, _, _, self.local_crc,
         self.local_compressed, self.local_size, name_size,
         extra_size) = struct.unpack("<4sHHHHHIIIHH", local)
        f.seek(self.offset + 30 + name_size)
        self.local_extra = extra_fields(f.read(extra_size))
        self.data_at = self.offset + 30 + name_size + extra_size

    def needs_zip64(self):
        return self.size >= LIMIT or self.compressed >= LIMIT or self.offset >= LIMIT


def read_entries(path):
    """(entries in the central directory's order, the central directory's
    offset, whether a Zip64 end record is there)."""
    with open(path, "rb") as f:
        f.seek(0, 2)
        length = f.tell()
        f.seek(max(0, length - 65557))
        tail = f.read()
        end = tail.rindex(END)
        _, _, _, _, count, cd_size, cd_offset, _ = struct.unpack_from("<4sHHHHIIH", tail, end)
        has_end64 = tail[end - 20:end - 16] == LOCATOR64
        if has_end64:
            (end64_at,) = struct.unpack_from("<Q", tail, end - 20 + 8)
            f.seek(end64_at)
            record = f.read(56)
            assert record[:4] == END64, "no Zip64 end record where its locator points"
            count, cd_size, cd_offset = struct.unpack_from("<QQQ", record, 32)
        f.seek(cd_offset)
        central = f.read(cd_size)
        entries, at = [], 0
        for _ in range(count):
            assert central[at:at + 4] == CENTRAL, "central directory entry %d" % len(entries)
            entry = Entry(f, central, at)
            entries.append(entry)
            at += entry.header_size
    return entries, cd_offset, has_end64


def problems(path, check_data=True):
    """What is wrong with the headers of the zip at `path`, as texts; [] when
    nothing. With `check_data`, each entry is also inflated and its size and
    CRC-32 compared with its headers'. A local Zip64 field counts as needed
    only when a size reaches the limit: an entry that its writer gave one
    because deflate might have grown it that far, and did not, is reported."""
    entries, cd_offset, has_end64 = read_entries(path)
    found = []
    ends = sorted(e.offset for e in entries) + [cd_offset]
    for e in entries:
        def problem(text):
            found.append("%s: %s" % (e.name, text))

        if e.local_signature != LOCAL:
            problem("no local header at %d" % e.offset)
            continue
        if e.local_version != e.version:
            problem("version needed %d in the local header, %d in the central one"
                    % (e.local_version, e.version))
        if e.version != (45 if e.needs_zip64() else 20):
            problem("version needed %d for sizes %d/%d at %d"
                    % (e.version, e.size, e.compressed, e.offset))
        if e.local_flags != e.flags or e.flags & 8:
            problem("flags %#x local, %#x central" % (e.local_flags, e.flags))
        if e.local_crc != e.crc:
            problem("CRC %08x local, %08x central" % (e.local_crc, e.crc))
        sizes_need = e.size >= LIMIT or e.compressed >= LIMIT
        if (ZIP64_FIELD in e.local_extra) != sizes_need:
            problem("a Zip64 field in the local header: %s, for sizes %d/%d"
                    % (ZIP64_FIELD in e.local_extra, e.size, e.compressed))
        if ZIP64_FIELD in e.local_extra:
            if (e.local_size, e.local_compressed) != (LIMIT, LIMIT):
                problem("local size fields %#x/%#x beside a Zip64 field"
                        % (e.local_size, e.local_compressed))
            if struct.unpack("<QQ", e.local_extra[ZIP64_FIELD][:16]) != (e.size, e.compressed):
                problem("local Zip64 sizes %s, central %d/%d"
                        % (struct.unpack("<QQ", e.local_extra[ZIP64_FIELD][:16]), e.size,
                           e.compressed))
        elif (e.local_size, e.local_compressed) != (e.size, e.compressed):
            problem("local sizes %d/%d, central %d/%d"
                    % (e.local_size, e.local_compressed, e.size, e.compressed))
        wanted = [v for v in (e.size, e.compressed, e.offset) if v >= LIMIT]
        if e.zip64_values != wanted:
            problem("central Zip64 values %s, wanted %s" % (e.zip64_values, wanted))
        next_at = ends[ends.index(e.offset) + 1]
        if e.data_at + e.compressed != next_at:
            problem("data ends at %d, the next header is at %d"
                    % (e.data_at + e.compressed, next_at))
        if check_data and e.method == 8:
            size, crc = inflated(path, e.data_at, e.compressed)
            if (size, crc) != (e.size, e.crc):
                problem("inflates to %d bytes, CRC %08x" % (size, crc))
    wants_end64 = cd_offset >= LIMIT or len(entries) > 0xFFFF
    if has_end64 != wants_end64:
        found.append("a Zip64 end record: %s, for the central directory at %d with %d entries"
                     % (has_end64, cd_offset, len(entries)))
    return found


def inflated(path, at, compressed):
    """(size, CRC-32) of the raw deflate data of `compressed` bytes at `at`."""
    z = zlib.decompressobj(-15)
    size = crc = 0
    with open(path, "rb") as f:
        f.seek(at)
        left = compressed
        while left > 0:
            chunk = f.read(min(left, 1 << 22))
            if not chunk:
                break
            left -= len(chunk)
            out = z.decompress(chunk)
            size += len(out)
            crc = zlib.crc32(out, crc)
        out = z.flush()
        size += len(out)
        crc = zlib.crc32(out, crc)
    return size, crc


if __name__ == "__main__":
    failed = False
    for report in sys.argv[1:]:
        entries, _, _ = read_entries(report)
        for e in entries:
            print("%-40s version %d/%d size %d deflated %d at %d local Zip64 field %s"
                  % (e.name, e.local_version, e.version, e.size, e.compressed, e.offset,
                     ZIP64_FIELD in e.local_extra))
        found = problems(report)
        print("\n".join(found) if found else "%s: no problems" % report)
        failed = failed or bool(found)
    sys.exit(1 if failed else 0)
