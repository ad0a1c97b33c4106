"""The Windows read-mes and their one source: scripts/windows_read_mes.py refuses a source in
which the two languages drift apart, lays both texts out as Notepad shows them, and the
project's own source gives two texts that each cover what a newcomer on Windows runs into.

    python3 windows_read_mes_test.py <source tree>
"""

import pathlib
import re
import subprocess
import sys
import tempfile

source_tree = pathlib.Path(sys.argv[1])
generator = source_tree / "scripts" / "windows_read_mes.py"
read_mes = source_tree / "dist-files" / "windows" / "read-mes.txt"
failures = []


def run(source_text: str, *arguments: str) -> subprocess.CompletedProcess:
    with tempfile.TemporaryDirectory() as folder:
        source = pathlib.Path(folder) / "read-mes.txt"
        source.write_text(source_text, encoding="utf-8")
        return subprocess.run([sys.executable, str(generator), str(source), *arguments],
                              capture_output=True, text=True, encoding="utf-8")


TITLE = "=== 标题 @VERSION@ | Title @VERSION@\n"

# A source whose halves have drifted apart, and what the refusal must name.
REFUSED = [
    ("no title", "zh:\n中文\nen:\nEnglish\n", "does not begin with its title"),
    ("a heading without its English", TITLE + "--- 小标题\n", "line 2: a heading needs"),
    ("a Chinese paragraph without its English",
     TITLE + "zh:\n第一段\nzh:\n第二段\nen:\nSecond\n", "line 2: zh: without its en:"),
    ("the last Chinese paragraph without its English", TITLE + "zh:\n最后一段\n",
     "line 2: zh: without its en:"),
    ("English with no Chinese before it", TITLE + "both:\n    py\nen:\nEnglish\n",
     "line 4: en: without the zh:"),
    ("English right after a heading", TITLE + "--- 小标题 | Heading\nen:\nEnglish\n",
     "line 3: en: without the zh:"),
    ("text outside a block", TITLE + "loose text\n", "line 2: text outside"),
    ("an empty half", TITLE + "zh:\n\nen:\nEnglish\n", "line 2: an empty block"),
    ("a command in the Chinese half only",
     TITLE + "zh:\n执行 py -m pip install pillow。\nen:\nRun py -m pip install.\n",
     "line 2: 'pillow' is in the Chinese text only"),
    ("a version in the Chinese half only",
     TITLE + "zh:\n支持 Python 3.8 到 3.15。\nen:\nSupports Python 3.8 to 3.1.\n",
     "'3.15' is in the Chinese text only"),
    ("a text of the program in the English half only",
     TITLE + "zh:\n提示框为\"警告\"。\nen:\nThe box is 警告 with 打开所在文件夹.\n",
     "'打开所在文件夹' is in the English text only"),
]
for what, text, expected in REFUSED:
    result = run(text, "check")
    if result.returncode != 1 or expected not in result.stderr:
        failures.append(f"{what}: exit {result.returncode}, {result.stderr.strip()!r}, "
                        f"expected the refusal {expected!r}")

# Both halves of one layout: the underline as wide as Notepad shows the heading (a Chinese
# character takes two columns), the version filled in before measuring, a blank line between
# blocks but not after a heading nor between list items, the both: lines in each text, and a
# Chinese text of the program split over two lines of the Chinese half still found there.
LAID_OUT = TITLE + """# a comment
zh:
本说明。
en:
This text.

--- 安装 | Install
zh:
1. 安装 Python。
en:
1. Install Python.
zh:
2. 执行：
en:
2. Run:
both:
       py -m pip install pyinstaller
zh:
- 提示框为"打包成功，但生成的
  程序启动时会出错："。
en:
- The box says 打包成功，但生成的程序启动时会出错：.
"""
EXPECTED = {
    "zh": "标题 2.5.0\n==========\n\n本说明。\n\n安装\n----\n1. 安装 Python。\n2. 执行：\n\n"
          "       py -m pip install pyinstaller\n\n- 提示框为\"打包成功，但生成的\n"
          "  程序启动时会出错：\"。\n",
    "en": "Title 2.5.0\n===========\n\nThis text.\n\nInstall\n-------\n1. Install Python.\n"
          "2. Run:\n\n       py -m pip install pyinstaller\n\n"
          "- The box says 打包成功，但生成的程序启动时会出错：.\n",
}
for language, expected in EXPECTED.items():
    result = run(LAID_OUT, language, "2.5.0")
    if result.returncode != 0 or result.stdout != expected:
        failures.append(f"layout, {language}: exit {result.returncode} {result.stderr!r}, "
                        f"gave\n{result.stdout}\nexpected\n{expected}")

# What a newcomer on Windows runs into, and where each read-me must say it.
TOPICS = [
    ("installing the tool", "pip install pyinstaller", "pip install pyinstaller"),
    ("pip not found", "'pip' 不是内部或外部命令", "'pip' is not recognized"),
    ("the Python launcher instead", "py -m pip install pyinstaller",
     "py -m pip install pyinstaller"),
    ("pip's PATH warning", "which is not on PATH", "which is not on PATH"),
    ("where pyinstaller finds nothing", "where pyinstaller 什么也找不到",
     "where pyinstaller then finds nothing"),
    ("the Python versions supported", "Python 3.8 到 3.15", "Python 3.8 to 3.15"),
    ("Pillow for icons", "py -m pip install pillow", "py -m pip install pillow"),
    ("the warning box", "警告", "警告"),
    ("its text", "打包成功，但生成的程序启动时会出错：", "打包成功，但生成的程序启动时会出错："),
    ("opening the folder", "打开所在文件夹", "打开所在文件夹"),
    ("no file manager", "没有找到能打开文件夹的文件管理器：", "没有找到能打开文件夹的文件管理器："),
    ("the status line", "状态行", "status line"),
    ("its clock", "正在打包… m:ss", "正在打包… m:ss"),
    ("Ctrl+C with a selection", "选中了文字时复制选中的文字", "copies the selected text"),
    ("Ctrl+C without one", "没有选中时复制整个提示框", "without one it copies the whole box"),
    ("a repack judged anew", "--clean", "--clean"),
    ("the report in a fixed-width font", "等宽字体", "fixed-width font"),
    ("where the work files go", ".spec", ".spec"),
    ("checking the download", "certutil -hashfile exe-packer-9.8.7-windows-x64.zip SHA256",
     "certutil -hashfile exe-packer-9.8.7-windows-x64.zip SHA256"),
]
texts = {}
for language in ("zh", "en"):
    result = subprocess.run([sys.executable, str(generator), str(read_mes), language, "9.8.7"],
                            capture_output=True, text=True, encoding="utf-8")
    if result.returncode != 0:
        failures.append(f"the project's read-mes, {language}: {result.stderr.strip()}")
    texts[language] = result.stdout
for topic, *needles in TOPICS:
    for language, needle in zip(("zh", "en"), needles):
        # The needles are looked for across line breaks: Chinese wraps between any two
        # characters, English between words.
        flat = re.sub(r"\n\s*", "" if language == "zh" else " ", texts[language])
        if needle not in flat:
            failures.append(f"the {language} read-me does not cover {topic} ({needle!r})")
if "@VERSION@" in texts["zh"] + texts["en"]:
    failures.append("the version is not filled in")

for failure in failures:
    print("windows_read_mes:", failure, file=sys.stderr)
print(f"windows_read_mes: {len(REFUSED)} refusals, 2 layouts, {len(TOPICS)} topics checked, "
      f"{len(failures)} problems")
sys.exit(1 if failures else 0)
