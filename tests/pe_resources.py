"""The resources of a Windows program, read from its file: the resource tree
of a PE image, and its version information as Explorer's Details tab shows
it. Enough of the format for the tests of the Windows build, with no library
beyond Python's own."""

import struct


def resources(path):
    """{(type, name, language): bytes} for every resource of the PE file at
    `path`; types and names are numbers or strings."""
    with open(path, "rb") as f:
        image = f.read()
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError(path + " is no PE file")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)  # PE32+ or PE32
    root_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = [struct.unpack_from("<8xIIII", image, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, start, raw_size, raw in spans:
            if start <= rva < start + max(size, raw_size):
                return raw + rva - start
        raise ValueError("RVA %#x outside every section" % rva)

    root = offset(root_rva)
    found = {}

    def walk(directory, path):
        named, numbered = struct.unpack_from("<HH", image, directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
            if name & 0x80000000:
                at = root + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", image, at)[0]
                name = image[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            if target & 0x80000000:
                walk(root + (target & 0x7FFFFFFF), path + (name,))
            else:
                rva, size = struct.unpack_from("<II", image, root + target)
                found[path + (name,)] = image[offset(rva):offset(rva) + size]

    walk(root, ())
    return found


RT_VERSION = 16
RT_MANIFEST = 24


def manifest(path):
    """The application manifest (resource 1 of type RT_MANIFEST) as text."""
    (data,) = [v for (kind, name, _), v in resources(path).items()
               if kind == RT_MANIFEST and name == 1]
    return data.decode("utf-8")


def _block(data, at):
    """One node of a version resource: key, value bytes, children, end."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end_key = data.index(b"\0\0", at + 6)
    while (end_key - at) % 2:  # a UTF-16 NUL starts at an even offset
        end_key = data.index(b"\0\0", end_key + 1)
    key = data[at + 6:end_key].decode("utf-16-le")
    value_at = (end_key + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    child, children = (value_at + value_size + 3) & ~3, []
    while child < at + length:
        node = _block(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, at + length


def version_info(path):
    """(file version, product version, {string name: text}) of the version
    resource; the versions as four numbers."""
    (data,) = [v for (kind, _, _), v in resources(path).items() if kind == RT_VERSION]
    key, fixed, children, _ = _block(data, 0)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        raise ValueError(path + " has no version resource")

    def numbers(ms, ls):
        return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)

    strings = {}
    for name, _, tables, _ in children:
        if name == "StringFileInfo":
            for _, _, entries, _ in tables:
                for entry, text, _, _ in entries:
                    strings[entry] = text.decode("utf-16-le").rstrip("\0")
    return numbers(file_ms, file_ls), numbers(product_ms, product_ls), strings
