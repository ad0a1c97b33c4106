#!/usr/bin/env python3
"""Enters a linked Windows program's load configuration into its header.

usage: pe_load_config.py PROGRAM.exe SECTION

GNU ld leaves the load-configuration data directory empty. The program keeps its
IMAGE_LOAD_CONFIG_DIRECTORY64 at the start of SECTION, a section of its own; this points data
directory 10 at it, with the size the structure gives itself, and sets the header's checksum
anew. The file is changed in place; the same input always gives the same bytes, and a second
run changes nothing.
"""
import struct
import sys

LOAD_CONFIG_DIRECTORY = 10
PE32_PLUS = 0x20B


def fail(message):
    sys.exit(f"pe_load_config.py: {message}")


def checksum(image, checksum_offset):
    """The PE checksum: 16-bit one's-complement-style sum with the checksum field as zero,
    plus the file's length."""
    data = bytearray(image)
    data[checksum_offset:checksum_offset + 4] = b"\0\0\0\0"
    if len(data) % 2:
        data.append(0)
    total = sum(struct.unpack(f"<{len(data) // 2}H", data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def main():
    if len(sys.argv) != 3:
        fail("usage: pe_load_config.py PROGRAM.exe SECTION")
    path, wanted = sys.argv[1], sys.argv[2].encode()
    if len(wanted) > 8:
        fail(f"a section name has at most eight bytes: {sys.argv[2]}")
    with open(path, "rb") as file:
        image = bytearray(file.read())

    if image[:2] != b"MZ":
        fail(f"{path} is no Windows program")
    nt = struct.unpack_from("<I", image, 0x3C)[0]
    if image[nt:nt + 4] != b"PE\0\0":
        fail(f"{path} has no PE header")
    sections, = struct.unpack_from("<H", image, nt + 6)
    optional_size, = struct.unpack_from("<H", image, nt + 20)
    optional = nt + 24
    magic, = struct.unpack_from("<H", image, optional)
    if magic != PE32_PLUS:
        fail(f"{path} is not a 64-bit program")
    directories, = struct.unpack_from("<I", image, optional + 108)
    if directories <= LOAD_CONFIG_DIRECTORY:
        fail(f"{path} has no load-configuration data directory")

    table = optional + optional_size
    for index in range(sections):
        header = table + 40 * index
        name = bytes(image[header:header + 8]).rstrip(b"\0")
        if name != wanted:
            continue
        virtual_size, virtual_address, raw_size, raw_offset = struct.unpack_from(
            "<IIII", image, header + 8)
        size, = struct.unpack_from("<I", image, raw_offset)
        if size < 0x50 or size > min(virtual_size, raw_size):
            fail(f"section {sys.argv[2]} holds no load configuration (size {size:#x})")
        struct.pack_into("<II", image, optional + 112 + 8 * LOAD_CONFIG_DIRECTORY,
                         virtual_address, size)
        checksum_offset = optional + 64
        struct.pack_into("<I", image, checksum_offset, checksum(image, checksum_offset))
        with open(path, "r+b") as file:
            file.write(image)
        return
    fail(f"{path} has no section {sys.argv[2]}")


if __name__ == "__main__":
    main()
