"""Unpacks the Windows zip into a folder, as Explorer's "Extract all" does: names read as UTF-8
where the zip marks them so.

    python3 unpack_zip.py <zip> <folder>
"""

import pathlib
import shutil
import sys
import zipfile

archive, folder = sys.argv[1], pathlib.Path(sys.argv[2])
shutil.rmtree(folder, ignore_errors=True)
folder.mkdir(parents=True)
with zipfile.ZipFile(archive) as source:
    source.extractall(folder)
print(f"unpacked {archive} into {folder}:", ", ".join(sorted(p.name for p in folder.iterdir())))
