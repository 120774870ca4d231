"""End-to-end tests of the window mode: the real program in a real X server,
driven with xdotool as a person would (a drop from another program, typing,
Browse, Submit, the choosers and the message box), its state read through
Tk's send, its workbooks read back with openpyxl.

Needs a display: run under xvfb-run -a (as ctest does). A failing test saves
a screenshot of the screen next to its temporary folder's name in $TMPDIR."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import zlib

from Xlib import X, display as xdisplay, protocol

import report_checks as rc
import workbook_reader as wr

HERE = os.path.dirname(os.path.abspath(__file__))
SAVED = " に保存しました"


def q(word):
    """One Tcl word, quoted with backslashes."""
    return "".join("\\" + c if c in ' \t;$[]{}"\\' else c for c in word) or "{}"


def xdo(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, capture_output=True,
                          text=True, timeout=30).stdout


def wait_for(condition, timeout=20.0, what="condition"):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def png(width, height, rows):
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def screen_rows(area=None):
    """The screen (or the area x, y, width, height): its width, its height and
    its rows of RGB bytes."""
    d = xdisplay.Display()
    try:
        root = d.screen().root
        if area is None:
            geometry = root.get_geometry()
            area = (0, 0, geometry.width, geometry.height)
        x, y, w, h = area
        data = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        rows = []
        for r in range(h):
            line = data[r * w * 4:(r + 1) * w * 4]
            rgb = bytearray(w * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        return w, h, rows
    finally:
        d.close()


def screenshot(path, area=None):
    """The screen (or the area x, y, width, height) as a PNG file."""
    w, h, rows = screen_rows(area)
    with open(path, "wb") as f:
        f.write(png(w, h, rows))


def client_window(tk_window_id):
    """The top-level X window that Tk wraps around the window `tk_window_id`
    (the one a window manager deals with)."""
    d = xdisplay.Display()
    try:
        return d.create_resource_object("window", tk_window_id).query_tree().parent.id
    finally:
        d.close()


def send_close_request(window_id):
    """WM_DELETE_WINDOW, as a window manager sends it for the close button."""
    d = xdisplay.Display()
    try:
        window = d.create_resource_object("window", window_id)
        protocols = window.get_full_property(d.intern_atom("WM_PROTOCOLS"), X.AnyPropertyType)
        assert d.intern_atom("WM_DELETE_WINDOW") in protocols.value, "no WM_DELETE_WINDOW"
        event = protocol.event.ClientMessage(
            window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
            data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        d.sync()
    finally:
        d.close()


def icon_sizes(window_id):
    """The sizes in the window's _NET_WM_ICON property."""
    d = xdisplay.Display()
    try:
        window = d.create_resource_object("window", window_id)
        prop = window.get_full_property(d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
        values, sizes = list(prop.value) if prop else [], []
        while values:
            w, h = values[0], values[1]
            sizes.append((w, h))
            values = values[2 + w * h:]
        return sizes
    finally:
        d.close()


class Helper:
    """The second Tk program (tests/window_helper.tcl)."""

    def __init__(self):
        self.proc = subprocess.Popen(["wish", os.path.join(HERE, "window_helper.tcl")],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     encoding="utf-8")

    def eval(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline().rstrip("\n")
        status, _, result = line.partition(" ")
        result = re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), result)
        if status != "0":
            raise RuntimeError(f"{command}: {result}")
        return result

    def app(self, script):
        """Evaluates `script` in the window's program."""
        return self.eval("send -- vantrel " + q(script))

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=10)
        self.proc.stdout.close()


class WindowTest(rc.ReportChecks, unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-window-")
        self.tmp = os.path.join(self.dir, "tmp")
        self.cwd = os.path.join(self.dir, "cwd")
        os.mkdir(self.tmp)
        os.mkdir(self.cwd)
        self.proc = None
        self.helper = Helper()
        wait_for(lambda: self.helper.eval("winfo ismapped .") == "1", what="the helper")

    def tearDown(self):
        if self._failed():
            shot = os.path.join(tempfile.gettempdir(), f"vantrel-window-{self._testMethodName}.png")
            try:
                screenshot(shot)
                print(f"\nscreenshot of the failure: {shot}", file=sys.stderr)
            except Exception as e:  # the screenshot must not hide the failure
                print(f"\nno screenshot: {e}", file=sys.stderr)
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.helper.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def _failed(self):
        result = self._outcome.result
        return any(test is self for test, _ in result.failures + result.errors)

    # --- driving the window -------------------------------------------------

    def start(self, program=wr.BIN):
        env = wr.environment(self.tmp)
        self.proc = subprocess.Popen([program], env=env, cwd=self.cwd)
        wait_for(lambda: self._answers(), what="the window")
        wait_for(lambda: self.app("winfo ismapped .") == "1", what="the window to be mapped")

    def _answers(self):
        try:
            return "vantrel" in self.helper.eval("winfo interps")
        except RuntimeError:
            return False

    def app(self, script):
        return self.helper.app(script)

    def box(self, widget):
        x, y, w, h = (int(v) for v in self.app(
            f"list [winfo rootx {widget}] [winfo rooty {widget}] [winfo width {widget}] "
            f"[winfo height {widget}]").split())
        return x, y, w, h

    def settled_box(self, widget):
        """The widget's place once two reads in a row agree (layout and
        window placement run when the program is idle)."""
        last = None

        def same():
            nonlocal last
            box, last = last, self.box(widget)
            time.sleep(0.05)
            return box == last and last

        return wait_for(same, what=f"{widget} to settle")

    def centre(self, widget):
        x, y, w, h = self.settled_box(widget)
        return x + w // 2, y + h // 2

    def darkest_grey(self, widget):
        """The darkest grey drawn inside a field, 255 when there is none: the
        placeholder is drawn in 0x80, typed text and the cursor in black."""
        x, y, w, h = self.settled_box(widget)
        _, _, rows = screen_rows((x + 3, y + 3, w - 6, h - 6))
        return min((row[i] for row in rows for i in range(0, len(row), 3)
                    if row[i] == row[i + 1] == row[i + 2]), default=255)

    def shows_placeholder(self, widget):
        return 0x70 <= self.darkest_grey(widget) <= 0x90

    def click(self, widget):
        x, y = self.centre(widget)
        xdo("mousemove", "--sync", x, y)
        xdo("click", 1)

    def states(self):
        return self.app("lmap w {.entry1 .entry2 .dropdown .button1 .button2 .button} "
                        "{$w cget -state}").split()

    def dialog(self, title):
        """Waits for the choosers' window with `title` and gives it the focus."""
        wait_for(lambda: self.app("expr {[winfo exists .__tk_filedialog] && "
                                  "[winfo ismapped .__tk_filedialog]}") == "1", what=title)
        self.assertEqual(self.app("wm title .__tk_filedialog"), title)
        frame = int(self.app("wm frame .__tk_filedialog"), 16)
        xdo("windowfocus", "--sync", frame)
        wait_for(lambda: self.app("focus") == ".__tk_filedialog.contents.f2.ent",
                 what="focus in " + title)

    def answer_dialog(self, title, text):
        self.dialog(title)
        if text:
            xdo("type", "--delay", 15, text)
        xdo("key", "Return")
        wait_for(lambda: self.app("winfo exists .__tk_filedialog") == "0"
                 or self.app("winfo ismapped .__tk_filedialog") == "0", what=title + " to close")

    def message(self):
        """Waits for the message box; returns its text."""
        wait_for(lambda: self.app("expr {[winfo exists .__tk__messagebox] && "
                                  "[winfo ismapped .__tk__messagebox]}") == "1",
                 timeout=120, what="the message box")
        self.assertEqual(self.app("wm title .__tk__messagebox"), "vantrel")
        return self.app(".__tk__messagebox.msg cget -text")

    def dismiss_message(self):
        self.click(".__tk__messagebox.ok")
        wait_for(lambda: self.app("winfo exists .__tk__messagebox") == "0", what="the box to go")

    def drag_onto(self, uris, widget):
        self.helper.eval("set ::uris " + q(" ".join(q(u) for u in uris)))
        sx, sy = (int(v) for v in self.helper.eval(
            "list [expr {[winfo rootx .source] + 40}] [expr {[winfo rooty .source] + 30}]").split())
        tx, ty = self.centre(widget)
        xdo("mousemove", "--sync", sx, sy)
        xdo("mousedown", 1)
        steps = 20
        for i in range(1, steps + 1):
            xdo("mousemove", "--sync", sx + (tx - sx) * i // steps, sy + (ty - sy) * i // steps)
            time.sleep(0.03)
        time.sleep(0.2)
        xdo("mouseup", 1)

    def choose_option(self, value):
        """Presses on the option menu, moves to `value` in its popup, releases."""
        x, y = self.centre(".dropdown")
        xdo("mousemove", "--sync", x, y)
        xdo("mousedown", 1)
        wait_for(lambda: xdo("search", "--onlyvisible", "--name", "^menu$").strip(), what="the menu")
        index = ["folder", "file"].index(value)
        mx, my = (int(v) for v in self.app(
            f"list [winfo rootx .dropdown.menu] "
            f"[expr {{[winfo rooty .dropdown.menu] + [.dropdown.menu yposition {index}]}}]").split())
        xdo("mousemove", "--sync", mx + 20, my + 8)
        time.sleep(0.2)
        xdo("mouseup", 1)
        wait_for(lambda: self.app("set ::variable") == value, what="the option " + value)

    def replace_text(self, widget, text):
        self.click(widget)
        xdo("key", "ctrl+slash", "Delete")
        xdo("type", "--delay", 15, text)
        wait_for(lambda: self.app(f"{widget} get") == text, what="typed text")

    def client(self):
        return client_window(int(self.app("winfo id ."), 16))

    def close_window(self):
        send_close_request(self.client())
        return self.proc.wait(timeout=10)

    def write(self, relative, text):
        path = os.path.join(self.dir, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    # --- the tests ----------------------------------------------------------

    def test_window_as_built(self):
        self.start()
        self.assertEqual(wr.messages(self.tmp), ["-, --- start"])
        self.assertEqual(self.app("wm title ."), "vantrel")
        self.assertEqual(self.app("wm resizable ."), "0 0")
        self.assertEqual(self.app("list [.entry1 get] [.entry2 get] $::variable"), "{} {} folder")
        self.assertEqual(self.states(), ["normal"] * 6)
        self.assertEqual(self.app("lmap w {.button1 .button2 .button} {$w cget -text}"),
                         "Browse Browse Submit")
        # Themed widgets, in the platform's theme.
        self.assertEqual(
            self.app("lmap w {.entry1 .entry2 .button1 .button2 .button .dropdown} "
                     "{winfo class $w}"),
            "TEntry TEntry TButton TButton TButton TMenubutton")
        self.assertEqual(self.app("ttk::style theme use"), "clam")
        # Submit sits under the option menu, 2 pixels in from both sides.
        mx, my, mw, mh = self.settled_box(".dropdown")
        bx, by, bw, _ = self.settled_box(".button")
        self.assertEqual((bx, by, bw), (mx + 2, my + mh, mw - 4))
        self.assertEqual(self.app("winfo manager .button"), "place")
        self.assertIn((32, 32), icon_sizes(self.client()))
        self.assertEqual(self.close_window(), 0)

    def test_empty_path_fields_name_their_side(self):
        self.start()
        # The name is drawn by the field's style: the field has the size of a
        # plain one and its text stays empty.
        size = "list [winfo reqwidth {0}] [winfo reqheight {0}]"
        self.assertEqual(self.app(size.format(".entry1")), self.app(
            "ttk::entry .plain -width 40; set s [" + size.format(".plain") + "]; destroy .plain; "
            "set s"))
        self.assertEqual(self.app("lmap w {.entry1 .entry2} {ttk::style lookup [$w cget -style] "
                                  "-text {user1 !focus}}"), "{Left path} {Right path}")
        wait_for(lambda: self.shows_placeholder(".entry2"), what="the placeholder")
        self.assertEqual(self.app(".entry2 get"), "")
        # Gone while the field has the focus, and once it holds text.
        self.click(".entry2")
        wait_for(lambda: self.app("focus") == ".entry2", what="the focus")
        wait_for(lambda: not self.shows_placeholder(".entry2"), what="no placeholder")
        wait_for(lambda: self.shows_placeholder(".entry1"), what="the left placeholder")
        xdo("type", "--delay", 15, "/tmp")
        self.click(".entry1")
        wait_for(lambda: self.app("focus") == ".entry1", what="the focus back")
        wait_for(lambda: self.darkest_grey(".entry2") == 0, what="the typed text")
        self.assertEqual(self.app(".entry2 get"), "/tmp")
        # Emptied by a cancelled Browse, the field shows it again.
        self.choose_option("file")
        self.click(".button2")
        self.dialog("Open")
        xdo("key", "Escape")
        wait_for(lambda: self.app(".entry2 get") == "", what="the emptied field")
        wait_for(lambda: self.shows_placeholder(".entry2"), what="the placeholder back")
        self.assertEqual(self.close_window(), 0)

    def test_unreadable_icon_in_the_installed_folder(self):
        # Installed: bin/vantrel takes its resources from share/vantrel.
        prefix = os.path.join(self.dir, "prefix")
        os.makedirs(os.path.join(prefix, "bin"))
        os.makedirs(os.path.join(prefix, "share", "vantrel"))
        shutil.copy(wr.BIN, os.path.join(prefix, "bin", "vantrel"))
        icon = os.path.join(prefix, "share", "vantrel", "icon.ico")
        with open(icon, "wb") as f:
            f.write(b"not an icon")
        self.start(os.path.join(prefix, "bin", "vantrel"))
        self.assertEqual(wr.messages(self.tmp),
                         ["-, --- start", f"w, window icon not loaded: {icon}: not an icon file"])
        self.assertEqual(icon_sizes(self.client()), [])
        self.assertEqual(self.close_window(), 0)

    def test_options_ticked_for_one_run(self):
        left = self.write("o/left.txt", "a  b\n\nend\n")
        right = self.write("o/right.txt", "a b\nend\n")
        self.start()
        self.replace_text(".entry1", left)
        self.replace_text(".entry2", right)
        for box in (".options.space_change", ".options.blank_lines"):
            self.click(box)
            wait_for(lambda: self.app(f"set ::vantrel::checked({box})") == "1", what=box)
        self.replace_text(".options.ignored_lines", "^# Generated ")
        self.replace_text(".options.exclude", "*.o")
        self.replace_text(".options.encodings", "utf-8, CP932")
        self.click(".button")
        report = os.path.join(self.dir, "o", "ruled")
        self.answer_dialog("Save As", report)
        self.assertEqual(self.message(), report + ".xlsx" + SAVED)
        self.dismiss_message()
        wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        book = wr.load(report + ".xlsx")
        self.assertEqual(book["vantrel"]["D7"].value,
                         "空白の量の違いを無視 (-b)、空行だけの違いを無視 (-B)、"
                         "文字コード (--encoding)：utf-8, cp932、"
                         "無視する行 (-I)：^# Generated 、除外する名前 (-x)：*.o")
        detail = book.worksheets[1]
        self.assertEqual([detail.cell(r, 4).value for r in range(3, detail.max_row + 1)],
                         [None, None, None])
        self.assertEqual(self.close_window(), 0)

    def test_carry_marks_from_an_earlier_report(self):
        left = self.write("c/left.txt", "one\ntwo\n")
        right = self.write("c/right.txt", "one\nTWO\n")
        old = os.path.join(self.dir, "c", "old.xlsx")
        self.assertEqual(wr.run([left, right, "-o", old], self.tmp).returncode, 0)
        book = wr.load(old)
        book["sh001"]["B4"] = "checked"
        book.save(old)
        self.start()
        self.replace_text(".entry1", left)
        self.replace_text(".entry2", right)
        # Its own Browse opens the file-open chooser, whatever the option menu says.
        self.click(".options.carry_browse")
        self.answer_dialog("Open", old)
        self.assertEqual(self.app(".options.carry get"), old)
        self.click(".button")
        report = os.path.join(self.dir, "c", "carried")
        self.answer_dialog("Save As", report)
        self.assertEqual(self.message(), report + ".xlsx" + SAVED)
        self.dismiss_message()
        wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        cell = wr.load(report + ".xlsx")["sh001"]["B4"]
        self.assertEqual((cell.value, cell.font.i), ("checked", True))
        self.assertEqual(self.close_window(), 0)

    def test_keyboard_alone(self):
        left = self.write("keys/left.txt", "a\nb\n")
        right = self.write("other/right.txt", "a\nc\n")
        self.start()
        # Typing goes to the first path at once.
        wait_for(lambda: self.app("focus -lastfor .") == ".entry1",
                 what="the focus on the first path")
        # The keys go where the pointer is, over the window but no field.
        x, y = self.centre(".options.ignore")
        xdo("mousemove", "--sync", x, y)
        xdo("type", "--delay", 15, left)
        wait_for(lambda: self.app(".entry1 get") == left, what="typed text")
        # Tab goes to the right path first, then round the other controls,
        # column by column and row by row; Shift+Tab goes back.
        order = [".entry2", ".button1", ".button2", ".dropdown", ".button",
                 ".options.space_change", ".options.all_space", ".options.blank_lines",
                 ".options.case", ".options.moves", ".options.ignored_lines", ".options.exclude",
                 ".options.encodings", ".options.carry", ".options.carry_browse",
                 ".options.new_files", ".options.renames", ".entry1"]
        for widget in order:
            xdo("key", "Tab")
            wait_for(lambda: self.app("focus") == widget, what="Tab to " + widget)
        for widget in reversed(order[:-1]):
            xdo("key", "shift+Tab")
            wait_for(lambda: self.app("focus") == widget, what="Shift+Tab to " + widget)
        xdo("type", "--delay", 15, right)
        wait_for(lambda: self.app(".entry2 get") == right, what="typed text")
        # Return in any field submits; the chooser starts in the folder of
        # the left path, and Escape cancels it as the platform's do.
        for field in (".entry1", ".entry2", ".options.ignored_lines", ".options.exclude",
                      ".options.encodings", ".options.carry"):
            with self.subTest(field):
                self.app("focus " + field)
                xdo("key", "Return")
                self.dialog("Save As")
                self.assertEqual(
                    self.app("set ::tk::dialog::file::__tk_filedialog(selectPath)"),
                    os.path.dirname(left))
                xdo("key", "Escape")
                wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        self.assertEqual(os.listdir(os.path.dirname(left)), ["left.txt"])
        # Return on Submit submits too; Return in the chooser saves there,
        # and Return dismisses the message box.
        self.app("focus .button")
        xdo("key", "Return")
        self.answer_dialog("Save As", "")
        text = self.message()
        self.assertTrue(text.startswith(os.path.dirname(left) + "/"), text)
        xdo("key", "Return")
        wait_for(lambda: self.app("winfo exists .__tk__messagebox") == "0", what="the box to go")
        wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        self.assertEqual(self.close_window(), 0)

    def test_drop_browse_type_submit_and_close(self):
        left = self.write("ü 日本/left ü.txt", "same\nleft only\nend\n")
        right = self.write("plain/right.txt", "same\nright only\nend\n")
        other = self.write("plain/other.txt", "same\nleft only\nend\n")
        self.start()

        # A file dragged from another program; its URI is percent-encoded.
        self.drag_onto(["file://" + urllib.parse.quote(left)], ".entry1")
        wait_for(lambda: self.app(".entry1 get") == left, what="the drop")

        # Browse with "file" opens the file-open chooser.
        self.choose_option("file")
        self.click(".button2")
        self.answer_dialog("Open", right)
        self.assertEqual(self.app(".entry2 get"), right)

        # Submit: the save-as chooser, answered with a fresh name without extension.
        self.click(".button")
        self.dialog("Save As")
        self.assertEqual(self.states(), ["disabled"] * 6)
        report = os.path.join(self.dir, "reports", "report one")
        os.mkdir(os.path.dirname(report))
        self.answer_dialog("Save As", report)
        self.assertEqual(self.message(), report + ".xlsx" + SAVED)
        self.assertEqual(self.states(), ["disabled"] * 6)
        self.dismiss_message()
        wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        ws = wr.load(report + ".xlsx")["vantrel"]
        self.check_compared_paths(ws, left, right)

        # A typed path, and the default name accepted as it is.
        self.replace_text(".entry2", other)
        before = time.time()
        self.click(".button")
        self.answer_dialog("Save As", "")
        after = time.time()
        text = self.message()
        self.dismiss_message()
        wait_for(lambda: self.states() == ["normal"] * 6, what="the controls back")
        # The chooser opens in the left path's folder, where the command line
        # would write the report.
        self.assertTrue(text.endswith(SAVED), text)
        path = text[:-len(SAVED)]
        self.assertEqual(os.path.dirname(path), os.path.dirname(left))
        name = os.path.basename(path)
        self.assertRegex(name, r"^\d{12}_vantrel_result\.xlsx$")
        stamp = time.mktime(time.strptime(name[:12], "%y%m%d%H%M%S"))
        self.assertTrue(int(before) - 1 <= stamp <= after, (before, stamp, after))
        ws = wr.load(path)["vantrel"]
        self.check_compared_paths(ws, left, other)

        self.assertEqual(self.close_window(), 0)

    def test_window_answers_while_a_long_report_builds_and_closes_at_once(self):
        # Long enough that the report is still being built when the close
        # comes, some seconds after the submit.
        lines = [f"line {i} of a long file" for i in range(1600000)]
        left = self.write("long/left.txt", "\n".join(lines))
        right = self.write("long/right.txt", "\n".join(
            line + (" changed" if i % 40 == 0 else "") for i, line in enumerate(lines)))
        self.start()
        self.replace_text(".entry1", left)
        self.replace_text(".entry2", right)
        self.click(".button")
        report = os.path.join(self.dir, "long", "report.xlsx")
        self.answer_dialog("Save As", report)

        # While the report builds: each round trip through the window's event
        # loop takes a fraction of a second, the controls stay disabled and
        # the pointer shows that the program is busy.
        for _ in range(5):
            start = time.monotonic()
            state = self.app("list [.button cget -state] [. cget -cursor] "
                             "[winfo exists .__tk__messagebox]")
            self.assertLess(time.monotonic() - start, 0.5)
            self.assertEqual(state, "disabled watch 0")
            time.sleep(0.1)
        shots = os.environ.get("VANTREL_WINDOW_SHOTS")
        if shots:
            x, y, w, h = self.box(".")
            screenshot(os.path.join(shots, "window-busy.png"), (x, y, w, h))

        # A drop on a disabled field leaves it as it is.
        self.drag_onto(["file://" + urllib.parse.quote(right)], ".entry1")
        time.sleep(0.5)
        self.assertEqual(self.app(".entry1 get"), left)
        self.assertEqual(self.app("winfo exists .__tk__messagebox"), "0")

        # A close request in the middle of it ends the program at once.
        start = time.monotonic()
        self.assertEqual(self.close_window(), 0)
        self.assertLess(time.monotonic() - start, 2.0)
        self.assertFalse(os.path.exists(report))
        self.assertEqual(sorted(os.listdir(os.path.dirname(report))), ["left.txt", "right.txt"])

    def test_failures_of_desktop_launches_show_an_error_box(self):
        # Started through the desktop entry, a launch that fails says so in
        # an error box too, and ends once it is answered; a launch from a
        # script (standard error redirected) or one that succeeds shows none.
        left = self.write("d/left.txt", "left\n")
        right = self.write("d/right.txt", "right\n")
        self.write("file", "a regular file")
        nowhere = os.path.join(self.dir, "nowhere", "r.xlsx")
        state = os.path.join(self.dir, "file", "state")
        desktop = {"VANTREL_LAUNCHED_FROM": "desktop"}
        not_saved = "e: 指定されたファイルに保存できませんでした"
        cases = [
            ("save failed", [left, right, "-o", nowhere], desktop, 1,
             "%s\n%s\ncannot create a file in %s: No such file or directory"
             % (not_saved, nowhere, os.path.dirname(nowhere))),
            ("store unusable", [left], desktop, 1,
             "The pairing store cannot be used\n%s/quellan/vantrel/value\nNot a directory"
             % state),
            ("from a script", [left, right, "-o", nowhere], {}, 1, None),
            ("saved", [left, right, "-o", os.path.join(self.dir, "d", "r.xlsx")], desktop, 0,
             None),
        ]
        for name, words, extra, status, box in cases:
            with self.subTest(name):
                env = dict(os.environ, TMPDIR=self.tmp, XDG_STATE_HOME=state, **extra)
                self.proc = subprocess.Popen([wr.BIN] + words, env=env, cwd=self.cwd,
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                if box is not None:
                    wait_for(self._answers, what="the error box")
                    self.assertEqual(self.message(), box)
                    self.assertEqual(self.app(".__tk__messagebox.bitmap cget -image"),
                                     "::tk::icons::error")
                    self.assertIsNone(self.proc.poll())
                    self.click(".__tk__messagebox.ok")  # the program ends with it
                out, err = self.proc.communicate(timeout=20)
                self.assertEqual((self.proc.returncode, out), (status, b""))
                self.assertEqual(err == b"", status == 0, err)
                self.assertFalse(self._answers())

    def test_screenshot_of_the_idle_window(self):
        shots = os.environ.get("VANTREL_WINDOW_SHOTS")
        if not shots:
            self.skipTest("set VANTREL_WINDOW_SHOTS to a folder to take the README's pictures")
        self.start()
        self.replace_text(".entry1", "/home/me/projects/settings_old.txt")
        self.replace_text(".entry2", "/home/me/projects/settings_new.txt")
        x, y, w, h = self.box(".")
        screenshot(os.path.join(shots, "window-idle.png"), (x, y, w, h))
        self.assertEqual(self.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
