#!/usr/bin/env python3
"""Checks a compiled Windows resource file (.res) of Wzornik: the icon group MAINICON with its
32 and 48 pixel images of 256 colours, and the Polish version block, which writes the version
given (the project's, "1.1.0") as its numbers and its texts.

check-resources.py FILE.res VERSION
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
POLISH = 0x0415

EXPECTED_STRINGS = {
    "CompanyName": "Wzornik contributors",
    "FileDescription": "Zbiór wzorów fizycznych",
    "InternalName": "Wzornik",
    "LegalCopyright": "Copyright © Wzornik contributors. Licencja MIT.",
    "OriginalFilename": "Wzornik.exe",
    "ProductName": "Wzornik",
}


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def read_id(data, pos):
    """A resource type or name: 0xFFFF and an ordinal, or a NUL-ended UTF-16 string."""
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def resources(data):
    pos, found = 0, []
    while pos + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, pos)
        rtype, p = read_id(data, pos + 8)
        name, p = read_id(data, p)
        p = (p + 3) & ~3
        language = struct.unpack_from("<IHH", data, p)[2]
        body = data[pos + header:pos + header + size]
        if size:  # the leading empty entry marks a 32-bit .res file
            found.append((rtype, name, language, body))
        pos = (pos + header + size + 3) & ~3
    return found


def version_nodes(data, pos, end):
    """The children of a VS_VERSIONINFO node: (key, value bytes, value type, children range)."""
    while pos + 6 <= end:
        length, value_length, value_type = struct.unpack_from("<HHH", data, pos)
        if length == 0:
            break
        key_end = pos + 6
        while struct.unpack_from("<H", data, key_end)[0] != 0:
            key_end += 2
        key = data[pos + 6:key_end].decode("utf-16-le")
        value_pos = (key_end + 2 + 3) & ~3
        value_bytes = value_length * 2 if value_type == 1 else value_length
        value = data[value_pos:value_pos + value_bytes]
        children = ((value_pos + value_bytes + 3) & ~3, pos + length)
        yield key, value, value_type, children
        pos = (pos + length + 3) & ~3


def check_icons(found):
    groups = [r for r in found if r[0] == RT_GROUP_ICON]
    if [(g[1], g[2]) for g in groups] != [("MAINICON", POLISH)]:
        fail(f"expected one icon group MAINICON in Polish, found {[(g[1], hex(g[2])) for g in groups]}")
    body = groups[0][3]
    _, kind, count = struct.unpack_from("<HHH", body, 0)
    icons = {r[1]: r[3] for r in found if r[0] == RT_ICON}
    sizes = []
    for i in range(count):
        entry = struct.unpack_from("<BBBBHHIH", body, 6 + 14 * i)
        image = icons.get(entry[7])
        if image is None:
            fail(f"icon group entry {i} names a missing image {entry[7]}")
        header, width, height, _, bits = struct.unpack_from("<IiiHH", image, 0)
        if header != 40 or bits != 8 or height != 2 * width:
            fail(f"icon image {entry[7]}: expected an 8-bit bitmap with its mask, "
                 f"got header {header}, {width}x{height // 2}, {bits} bits")
        sizes.append(width)
    if kind != 1 or sorted(sizes) != [32, 48]:
        fail(f"expected icon images of 32 and 48 pixels, got {sizes}")


def check_version(found, version):
    numbers = [int(n) for n in version.split(".")] + [0]
    expected_ms = numbers[0] << 16 | numbers[1]
    expected_ls = numbers[2] << 16 | numbers[3]
    versions = [r for r in found if r[0] == RT_VERSION]
    if [(v[1], v[2]) for v in versions] != [(1, POLISH)]:
        fail(f"expected one version block 1 in Polish, found {[(v[1], hex(v[2])) for v in versions]}")
    data = versions[0][3]
    (root_key, fixed, _, (pos, end)), = list(version_nodes(data, 0, len(data)))
    if root_key != "VS_VERSION_INFO":
        fail(f"version block key {root_key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    file_type = struct.unpack_from("<I", fixed, 36)[0]
    if signature != 0xFEEF04BD:
        fail(f"version block signature {signature:#x}")
    if (file_ms, file_ls, product_ms, product_ls) != (expected_ms, expected_ls) * 2:
        fail(f"file and product version {file_ms:#x} {file_ls:#x}, {product_ms:#x} {product_ls:#x},"
             f" expected {version}.0")
    if file_type != 1:
        fail(f"file type {file_type}, expected an application")
    tables, translation = {}, None
    for key, _, _, (cpos, cend) in version_nodes(data, pos, end):
        for sub_key, value, _, (spos, send) in version_nodes(data, cpos, cend):
            if key == "StringFileInfo":
                tables[sub_key] = {k: v.decode("utf-16-le").rstrip("\0")
                                   for k, v, _, _ in version_nodes(data, spos, send)}
            elif key == "VarFileInfo" and sub_key == "Translation":
                translation = struct.unpack("<HH", value)
    if list(tables) != ["041504E4"]:
        fail(f"expected one string table 041504E4, got {list(tables)}")
    expected = dict(EXPECTED_STRINGS, FileVersion=version, ProductVersion=version)
    if tables["041504E4"] != expected:
        fail(f"version strings differ:\n  got      {tables['041504E4']}\n  expected {expected}")
    if translation != (POLISH, 1250):
        fail(f"translation {translation}, expected (0x0415, 1250)")


def main():
    with open(sys.argv[1], "rb") as f:
        found = resources(f.read())
    check_icons(found)
    check_version(found, sys.argv[2])
    print("resources ok")


if __name__ == "__main__":
    main()
