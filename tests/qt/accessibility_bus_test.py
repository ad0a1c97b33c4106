#!/usr/bin/env python3
"""The status line as a screen reader hears it: read over the accessibility bus (AT-SPI) from the
real program on a real X server, while the stand-in tool writes its report one piece at a time.

Usage: accessibility_bus_test.py <exe-packer> <stand-in directory> <at-spi-bus-launcher> <log>
Run on a session bus of its own (dbus-run-session) and an X server of its own (xvfb-run): the
test starts the accessibility bus, the program with the stand-in first on the search path, reads
Qt's description of the start button's press (in the user's language), fills the fields and presses
开始打包 through the bus, lets each piece of the report through once the one before has been
heard, and checks what the status line's label is called at each step and what the progress bar
beside it says. Then the stand-in replays <log>, a real log of the tool, at a few times its pace:
the four steps are heard in order, and the bar, heard all along, never goes back and stays short
of full until the box.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
# Long enough for a loaded two-core machine; every wait ends as soon as its condition holds.
PATIENCE_SECONDS = 60
# The clock, the tool's step when it has announced one, and its latest line.
STATUS = re.compile(r"^正在打包… (\d+):(\d\d)  (?:(第 \d/4 步(?: [^ ]+)?)  )?(.*)$", re.S)
BAR_NAME = re.compile(r"^已完成 (\d+)%$")
# AT-SPI's state bit of a widget that is shown.
VISIBLE_STATE = 30
PATH_LABELS = ("选择 .py 文件：", "选择图标文件：", "选择导出目录：")
STEPS = ("第 1/4 步 分析依赖", "第 2/4 步 收集模块", "第 3/4 步 打包文件", "第 4/4 步 生成程序")
BAR_FULL = 1000


def wait_for(what, condition, seen=lambda: None):
    deadline = time.monotonic() + PATIENCE_SECONDS
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}; last seen: {seen()!r}")
        time.sleep(0.02)


class accessible:
    def __init__(self, bus, name, path):
        self.bus, self.name, self.path = bus, str(name), str(path)
        self.proxy = bus.get_object(self.name, self.path, introspect=False)

    def children(self):
        return [accessible(self.bus, n, p)
                for n, p in self.proxy.GetChildren(dbus_interface=ACCESSIBLE)]

    def role(self):
        return str(self.proxy.GetRoleName(dbus_interface=ACCESSIBLE))

    def label(self):
        return str(self.proxy.Get(ACCESSIBLE, "Name",
                                  dbus_interface="org.freedesktop.DBus.Properties"))

    def visible(self):
        states = self.proxy.GetState(dbus_interface=ACCESSIBLE)
        return bool(states[VISIBLE_STATE // 32] >> (VISIBLE_STATE % 32) & 1)

    def value(self):
        return float(self.proxy.Get("org.a11y.atspi.Value", "CurrentValue",
                                    dbus_interface="org.freedesktop.DBus.Properties"))

    def descendants(self):
        for child in self.children():
            yield child
            yield from child.descendants()


def find(root, role, name=None):
    for item in root.descendants():
        if item.role() == role and (name is None or item.label() == name):
            return item
    return None


def start_program(program, stand_in_dir, work, registry, settings):
    """The program with the stand-in first on its search path, and its window on the bus."""
    environment = dict(os.environ,
                       PATH=f"{stand_in_dir}{os.pathsep}{os.environ.get('PATH', '')}",
                       QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **settings)
    app = subprocess.Popen([program], env=environment, cwd=work)
    window = wait_for("the program's window on the bus",
                      lambda: next((a for a in registry.children()
                                    if a.label() == "exe-packer" and
                                    find(a, "push button", "开始打包")), None))
    return app, window


def fill_and_press(window):
    for field, text in ((PATH_LABELS[0], "/tmp/demo.py"), (PATH_LABELS[2], "/tmp/out")):
        entry = find(window, "text", field)
        assert entry is not None, f"the entry named {field}"
        entry.proxy.SetTextContents(text, dbus_interface="org.a11y.atspi.EditableText")
    # The press's answer is not waited for: the window may be busy with the run by then.
    find(window, "push button", "开始打包").proxy.DoAction(
        0, dbus_interface="org.a11y.atspi.Action", ignore_reply=True)


def status_label(window):
    labels = [item for item in window.descendants() if item.role() == "label"]
    others = [item for item in labels if item.label() not in PATH_LABELS]
    assert len(others) == 1, f"one label besides the rows' own: {[o.label() for o in others]}"
    return others[0]


def replayed_build(program, stand_in_dir, work, registry, log):
    """A real log replayed: the stand-in holds at each step's line until the test has heard the
    step before, so that each is heard however loaded the machine is; every look at the bus
    meanwhile is a sample of the step and the bar."""
    hold = os.path.join(work, "hold")
    app, window = start_program(program, stand_in_dir, work, registry, {
        "STAND_IN_REPLAY": log, "STAND_IN_REPLAY_SPEED": "4",
        "STAND_IN_REPLAY_HOLD": hold, "STAND_IN_REPLAY_HOLD_AT": "INFO: checking ",
        "STAND_IN_WAIT_FOR": f"{hold}{len(STEPS)}.go"})
    try:
        status = status_label(window)
        bar = find(window, "progress bar")
        fill_and_press(window)
        samples = []  # (step or None, the bar's value) while the bar is shown

        def sample():
            match = STATUS.match(status.label())
            if match and bar.visible():
                samples.append((match[3], bar.value()))
            return match

        for index, step in enumerate(STEPS):
            open(f"{hold}{index}.go", "w").close()
            wait_for(f"the status line to say {step}",
                     lambda: (lambda m: m and m[3] == step)(sample()), status.label)
        open(f"{hold}{len(STEPS)}.go", "w").close()
        def success_box():
            sample()
            return next((item for item in registry.descendants()
                         if item.label() == "打包成功！"), None)

        wait_for("the success box", success_box)
        assert status.label() == "", f"the status line under the box: {status.label()!r}"
        assert not bar.visible(), "the progress bar gone under the box"

        heard_steps = []
        for step, _ in samples:
            if step is not None and (not heard_steps or heard_steps[-1] != step):
                heard_steps.append(step)
            elif step is None:
                assert not heard_steps, f"the step went away after {heard_steps}"
        assert heard_steps == list(STEPS), f"the steps heard: {heard_steps}"
        values = [value for _, value in samples]
        assert all(a <= b for a, b in zip(values, values[1:])), f"the bar went back: {values}"
        assert values and values[-1] < BAR_FULL, f"the bar reached full before the end: {values}"
        print(f"a replayed build: the four steps heard in order, the bar in {len(samples)} "
              f"samples never back, from {values[0]} to {values[-1]} of {BAR_FULL}")
    finally:
        app.terminate()
        app.wait()


def main():
    program, stand_in_dir, launcher, log = (os.path.abspath(arg) for arg in sys.argv[1:5])
    session = dbus.SessionBus()
    bus_launcher = subprocess.Popen([launcher, "--launch-immediately"])
    work = tempfile.TemporaryDirectory()
    app = None
    try:
        wait_for("the accessibility bus", lambda: session.name_has_owner("org.a11y.Bus"))
        address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
            dbus_interface="org.a11y.Bus")
        a11y = dbus.bus.BusConnection(str(address))

        # The report in three pieces: the line of the tool's second step and one more, then
        # progress redrawn with carriage returns; an empty fourth holds the tool until the test
        # has heard the third.
        pieces = ["4100 INFO: checking PYZ\n",
                  "4200 INFO: 正在生成 EXE\n",
                  "copying 10%\rcopying 60%\rcopying 90%", ""]
        prefix = os.path.join(work.name, "piece")
        for index, piece in enumerate(pieces):
            with open(f"{prefix}{index}", "wb") as out:
                out.write(piece.encode("utf-8"))
        registry = accessible(a11y, "org.a11y.atspi.Registry",
                              "/org/a11y/atspi/accessible/root")
        app, window = start_program(program, stand_in_dir, work.name, registry,
                                    {"STAND_IN_STEPS": prefix})

        # Qt's own words for the press, in the user's language as the window's texts are: the
        # action's name is Qt's key ("Press"), its description is what is read out.
        chinese = os.environ.get("LC_ALL", "").startswith("zh_CN")
        press = str(find(window, "push button", "开始打包").proxy.GetDescription(
            0, dbus_interface="org.a11y.atspi.Action"))
        assert press == ("触发操作" if chinese else "Triggers the action"), \
            f"the start button's action: {press!r}"

        status = status_label(window)
        assert status.label() == "", f"the status line at rest: {status.label()!r}"
        bar = find(window, "progress bar")
        assert bar is not None and not bar.visible(), "no progress bar shown at rest"

        fill_and_press(window)

        def heard():
            match = STATUS.match(status.label())
            return match and (int(match[1]) * 60 + int(match[2]), match[3], match[4])

        def bar_heard():
            match = BAR_NAME.match(bar.label())
            return match and bar.visible() and (int(match[1]), bar.value())

        first = wait_for("正在打包… with its clock", heard)
        assert first[1] is None, f"a step before the tool announced one: {first!r}"
        assert wait_for("the bar, shown", bar_heard, bar.label) == (0, 0.0), bar.label()
        step = "第 2/4 步 收集模块"
        expected = [(step, "4100 INFO: checking PYZ"), (step, "4200 INFO: 正在生成 EXE"),
                    (step, "copying 90%")]
        # The row is an entry's width: a line that does not fit beside the step and the bar is
        # heard cut short, as it is drawn.
        def says(expected_step, line):
            now = heard()
            if not now or now[1] != expected_step:
                return False
            return now[2] == line or (len(now[2]) > 1 and now[2].endswith("…") and
                                      line.startswith(now[2][:-1]))

        for index, (expected_step, line) in enumerate(expected):
            open(f"{prefix}{index}.go", "w").close()
            wait_for(f"the status line to say {line!r}",
                     lambda: says(expected_step, line), status.label)
            # The bar's name and value say the same part: past the analysis, short of the end.
            percent, value = wait_for("the bar past the analysis",
                                      lambda: bar_heard() if bar_heard()[0] > 0 else None,
                                      bar.label)
            assert percent == int(value) // 10 and 0 < value < 1000, (percent, value)
            if index == 0:
                # The clock counts up while the tool is quiet.
                wait_for("the clock to count up", lambda: heard() and heard()[0] > first[0])
        open(f"{prefix}{len(expected)}.go", "w").close()
        # The tool has ended: the success box, and the status line empty again under it.
        box = wait_for("the success box",
                       lambda: next((item for item in registry.descendants()
                                     if item.label() == "打包成功！"), None))
        assert box is not None
        assert status.label() == "", f"the status line under the box: {status.label()!r}"
        assert not bar.visible(), "the progress bar gone under the box"
        print("the status line and the bar were heard at every step, and are gone under the box")
        app.terminate()
        app.wait()
        app = None
        replayed_build(program, stand_in_dir, work.name, registry, log)
    finally:
        if app is not None:
            app.terminate()
            app.wait()
        bus_launcher.terminate()
        bus_launcher.wait()
        work.cleanup()


if __name__ == "__main__":
    main()
