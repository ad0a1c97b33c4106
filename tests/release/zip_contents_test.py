"""What the Windows zip holds, as a user on Windows opens it: the exe, the two read-mes as
Notepad shows them (UTF-8 with a byte order mark, CR LF), each the text of its language that
dist-files/windows/read-mes.txt gives, the licence and the notices, under
names Explorer reads as UTF-8; and SHA256SUMS, which matches the zip, the .deb and the exe.

    python3 zip_contents_test.py <dist folder> <version> <source tree>
"""

import hashlib
import pathlib
import subprocess
import sys
import zipfile

dist, version, source = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
failures = []
# Each read-me is one language of their one source.
READ_ME_LANGUAGES = {"使用说明.txt": "zh", "README.txt": "en"}


def check(condition: bool, what: str) -> None:
    if not condition:
        failures.append(what)


zip_path = dist / f"exe-packer-{version}-windows-x64.zip"
archive = zipfile.ZipFile(zip_path)
names = [member.filename for member in archive.infolist()]
check(sorted(names) == sorted(["exe-packer.exe", "使用说明.txt", "README.txt", "LICENSE",
                               "NOTICES.txt"]), f"members {names}")
for member in archive.infolist():
    if not member.filename.isascii():
        check(member.flag_bits & 0x800 != 0, f"{member.filename}: name not marked as UTF-8")

bom = b"\xef\xbb\xbf"
for name in ["使用说明.txt", "README.txt", "NOTICES.txt", "LICENSE"]:
    if name not in names:
        continue
    data = archive.read(name)
    check(data.startswith(bom), f"{name}: no byte order mark")
    body = data[len(bom):]
    check(body.count(b"\n") > 0 and body.count(b"\n") == body.count(b"\r\n"),
          f"{name}: not every line ends in CR LF")
    check(b"\r\r" not in body, f"{name}: doubled CR")
    try:
        text = body.decode("utf-8")
    except UnicodeDecodeError as error:
        check(False, f"{name}: not UTF-8 ({error})")
        continue
    check("@VERSION@" not in text, f"{name}: version left unfilled")
    if name in ("使用说明.txt", "README.txt"):
        check(version in text, f"{name}: does not name version {version}")
        check("pip install pyinstaller" in text, f"{name}: does not say how to install the tool")
        check(".spec" in text and "build" in text, f"{name}: does not say where work files go")
        check("certutil -hashfile" in text, f"{name}: does not say how to check the download")
    if name == "使用说明.txt":
        check("打包" in text and "导出目录" in text, f"{name}: not the Chinese text")
    if name in READ_ME_LANGUAGES:
        made = subprocess.run([sys.executable, str(source / "scripts" / "windows_read_mes.py"),
                               str(source / "dist-files" / "windows" / "read-mes.txt"),
                               READ_ME_LANGUAGES[name], version],
                              capture_output=True, check=True).stdout
        check(body == made.replace(b"\n", b"\r\n"),
              f"{name}: not its half of dist-files/windows/read-mes.txt")

if "LICENSE" in names:
    shipped = archive.read("LICENSE")[len(bom):].replace(b"\r\n", b"\n")
    check(shipped == (source / "LICENSE").read_bytes(), "LICENSE: not the project's licence")
if "NOTICES.txt" in names:
    notices = archive.read("NOTICES.txt").decode("utf-8-sig")
    for part in ["mingw-w64", "winpthreads", "libstdc++", "GCC RUNTIME LIBRARY EXCEPTION"]:
        check(part in notices, f"NOTICES.txt: does not cover {part}")

exe = archive.read("exe-packer.exe") if "exe-packer.exe" in names else b""
check(exe.startswith(b"MZ"), "exe-packer.exe: not a Windows program")

sums = {}
for line in (dist / "SHA256SUMS").read_text(encoding="utf-8").splitlines():
    digest, _, name = line.partition("  ")
    sums[name] = digest
deb = next(dist.glob(f"exe-packer_{version}_*.deb"), None)
expected = {zip_path.name: hashlib.sha256(zip_path.read_bytes()).hexdigest(),
            "exe-packer.exe": hashlib.sha256(exe).hexdigest()}
if deb is not None:
    expected[deb.name] = hashlib.sha256(deb.read_bytes()).hexdigest()
else:
    check(False, "no .deb in dist/")
check(sums == expected, f"SHA256SUMS {sums} against {expected}")

for failure in failures:
    print("zip_contents:", failure, file=sys.stderr)
print(f"zip_contents: {len(names)} members checked, {len(failures)} problems")
sys.exit(1 if failures else 0)
