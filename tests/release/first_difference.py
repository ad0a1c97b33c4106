"""Names the first place where two release archives differ: for a zip or a .deb the first
member (or member's header) that differs, down into the .deb's tar archives; for anything
else the first differing byte.

    python3 first_difference.py <first> <second>
"""

import io
import lzma
import sys
import tarfile
import zipfile


def first_byte(a: bytes, b: bytes) -> str:
    for offset, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"byte {offset} (0x{x:02x} against 0x{y:02x})"
    return f"length {len(a)} against {len(b)}"


def ar_members(data: bytes):
    """The members of an ar archive (the .deb's container), in order, with their headers."""
    if not data.startswith(b"!<arch>\n"):
        raise ValueError("not an ar archive")
    offset = 8
    while offset < len(data):
        header = data[offset : offset + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58])
        yield name, header, data[offset + 60 : offset + 60 + size]
        offset += 60 + size + (size % 2)


def tar_difference(a: bytes, b: bytes):
    first = tarfile.open(fileobj=io.BytesIO(a))
    second = tarfile.open(fileobj=io.BytesIO(b))
    for x, y in zip(first.getmembers(), second.getmembers()):
        if x.name != y.name:
            return f"{x.name} against {y.name} (order or names)"
        for field in ("mode", "uid", "gid", "uname", "gname", "mtime", "size", "type", "linkname"):
            if getattr(x, field) != getattr(y, field):
                return f"{x.name}: {field} {getattr(x, field)!r} against {getattr(y, field)!r}"
        if x.isfile():
            dx, dy = first.extractfile(x).read(), second.extractfile(y).read()
            if dx != dy:
                return f"{x.name}: {first_byte(dx, dy)}"
    if len(first.getmembers()) != len(second.getmembers()):
        return "a different number of members"
    return None


def deb_difference(a: bytes, b: bytes) -> str:
    for (name, header_a, data_a), (name_b, header_b, data_b) in zip(ar_members(a), ar_members(b)):
        if name != name_b:
            return f"member {name} against {name_b}"
        if header_a != header_b:
            return f"{name}: its ar header ({header_a!r} against {header_b!r})"
        if data_a != data_b:
            if name.endswith(".tar.xz"):
                inner = tar_difference(lzma.decompress(data_a), lzma.decompress(data_b))
                if inner:
                    return f"{name}: {inner}"
                return f"{name}: the same files, compressed differently ({first_byte(data_a, data_b)})"
            return f"{name}: {first_byte(data_a, data_b)}"
    return "the container (" + first_byte(a, b) + ")"


def zip_difference(a: bytes, b: bytes) -> str:
    first = zipfile.ZipFile(io.BytesIO(a))
    second = zipfile.ZipFile(io.BytesIO(b))
    for x, y in zip(first.infolist(), second.infolist()):
        if x.filename != y.filename:
            return f"{x.filename} against {y.filename} (order or names)"
        dx, dy = first.read(x), second.read(y)
        if dx != dy:
            return f"{x.filename}: {first_byte(dx, dy)}"
        for field in ("date_time", "external_attr", "create_system", "flag_bits", "extra",
                      "compress_type", "compress_size"):
            if getattr(x, field) != getattr(y, field):
                return f"{x.filename}: {field} {getattr(x, field)!r} against {getattr(y, field)!r}"
    if len(first.infolist()) != len(second.infolist()):
        return "a different number of members"
    return "the container (" + first_byte(a, b) + ")"


def main() -> None:
    a = open(sys.argv[1], "rb").read()
    b = open(sys.argv[2], "rb").read()
    if a.startswith(b"!<arch>\n"):
        print(deb_difference(a, b))
    elif a.startswith(b"PK"):
        print(zip_difference(a, b))
    else:
        print(first_byte(a, b))


if __name__ == "__main__":
    main()
