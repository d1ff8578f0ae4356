#!/usr/bin/env python3
"""Plays the test build of the web page in headless Chromium with real touch events.

Serves the page from 127.0.0.1, opens it on a phone-sized touch screen and checks, from
the page: the canvas fills the viewport at the device pixel ratio; the "tap to start"
prompt catches the first tap; there is no way out of the page; a changed setting
survives a reload; a damaged store starts from defaults with the old file kept aside;
a match against the computer can be started, the striker placed, the aim turned and a
strike made that moves pieces; the board's colours are on the screen; a link opens in
a new tab and leaves the page where it was. Negative controls run the same checks where
they must fail: a strike gesture that never lets go on the strike button, and a blank
page for the colour check.

Usage: browser_test.py PAGE_DIR [--screenshot FILE.png]
Exit code 0 when every check passed; the figures (load time, frame times, sizes) are
printed for the record, never judged against a time.
"""

import argparse
import base64
import functools
import http.server
import json
import math
import os
import struct
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

# A landscape phone: 900 x 500 CSS pixels at twice the density.
VIEW_WIDTH, VIEW_HEIGHT, PIXEL_RATIO = 900, 500, 2
DATA_DIR = "/carrom-data"
MAX_WASM_BYTES = 4 * 1024 * 1024
# Where the test looks for the board's wood: a spot of the playing surface (y = 3.1 is
# just under the pieces) that no piece starts on.
BOARD_SPOT = (-4.0, 3.1, 3.0)


class CheckFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise CheckFailed(message)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_pixels(data):
    """(width, height, rows of (r, g, b)) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "the screenshot is not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at : at + 8])
        body = data[at + 8 : at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 255
        rows.append([tuple(line[x * channels : x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def board_colour_problem(png, x, y):
    """None when the patch around pixel (x, y) is the board's light wood, else why not."""
    width, height, rows = png_pixels(png)
    patch = [
        rows[j][i]
        for j in range(max(0, y - 8), min(height, y + 9))
        for i in range(max(0, x - 8), min(width, x + 9))
    ]
    if not patch:
        return f"the spot ({x}, {y}) is off the screenshot"
    r, g, b = (sorted(c[k] for c in patch)[len(patch) // 2] for k in range(3))
    if r >= 170 and r > g > b and r - b >= 60:
        return None
    return f"the colour at ({x}, {y}) is rgb({r}, {g}, {b}), not the board's light wood"


class Game:
    """The page under test and what it shows of the game."""

    def __init__(self, page, url):
        self.page, self.url = page, url
        self.ratio = PIXEL_RATIO

    def load(self):
        self.page.send("Page.navigate", {"url": self.url})
        first = self.page.wait_for(
            "window.Module && Module.carromFirstFrameMs", "the first frame", timeout=90
        )
        self.ratio = self.page.evaluate("Module.canvas.width / Module.canvas.clientWidth")
        return first

    def state(self):
        return self.page.evaluate("Module.carromState()")

    def rect(self, path):
        return self.page.evaluate(f"Module.carromUiRect({json.dumps(path)})")

    def on_screen(self, world):
        """CSS pixels of a world point."""
        x, y = self.page.evaluate("Module.carromScreenPoint(%f, %f, %f)" % world)
        return x / self.ratio, y / self.ratio

    def wait_state(self, predicate, what, timeout=60.0):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if predicate(state):
                return state
            if time.monotonic() > deadline:
                raise CheckFailed(f"timed out waiting for {what}")
            time.sleep(0.1)

    def settled_rect(self, path, timeout=30.0):
        """The rect of an active element once it has stopped sliding in and the screen
        change that brought it has let go of the UI's input."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            rect = self.rect(path)
            check(rect is not None, f"no UI element {path}")
            if rect["active"] and not rect["held"] and rect == last:
                return rect
            if time.monotonic() > deadline:
                raise CheckFailed(f"{path} did not come to rest on screen")
            last = rect
            time.sleep(0.3)

    def tap(self, x, y, hold_frames=3):
        self.page.touch("touchStart", x, y)
        time.sleep(hold_frames / 60)
        self.page.touch("touchEnd")
        time.sleep(0.1)

    def tap_element(self, path):
        r = self.settled_rect(path)
        self.tap((r["x"] + r["width"] / 2) / self.ratio, (r["y"] + r["height"] / 2) / self.ratio)

    def drag(self, points, pause=1 / 30):
        self.page.touch("touchStart", *points[0])
        for point in points[1:]:
            time.sleep(pause)
            self.page.touch("touchMove", *point)
        time.sleep(pause * 2)
        self.page.touch("touchEnd")
        time.sleep(0.1)

    def slider_point(self, path, fraction):
        r = self.settled_rect(path + "/Handle Slide Area")
        return (
            (r["x"] + r["width"] / 2) / self.ratio,
            (r["y"] + r["height"] * (1 - fraction)) / self.ratio,
        )

    def tap_to_start(self):
        check(self.page.evaluate("!document.getElementById('start').hidden"), "no start prompt")
        text = self.page.evaluate("document.querySelector('#start p').textContent")
        check(text == "tap to start", f"the prompt reads {text!r}")
        self.tap(VIEW_WIDTH / 2, VIEW_HEIGHT / 2)
        check(self.page.evaluate("document.getElementById('start').hidden"), "the prompt stayed")
        self.wait_for_menu()

    def wait_for_menu(self):
        """The page opens on the splash, which gives way to the game on its main menu."""
        self.wait_state(
            lambda s: s["scene"] == "GameScene" and s["curScreen"] == "MainMenu",
            "the splash to give way to the main menu",
            30,
        )

    def persisted(self):
        self.page.wait_for("Module.carromPersisted()", "the data to reach IndexedDB", timeout=30)


def screenshot(page):
    return base64.b64decode(page.send("Page.captureScreenshot", {"format": "png"})["data"])


def check_page(game, report):
    page = game.page
    report["first frame ms"] = round(game.load())
    width, height = page.evaluate("[Module.canvas.width, Module.canvas.height]")
    check(
        (width, height) == (VIEW_WIDTH * PIXEL_RATIO, VIEW_HEIGHT * PIXEL_RATIO),
        f"the canvas is {width}x{height}, not the viewport at the pixel ratio",
    )
    check(game.state()["scene"] == "SplashScene", "the page did not open on the splash")
    game.tap_to_start()
    check(game.state()["curScreen"] == "MainMenu", "the tap on the prompt reached the game")
    check(game.rect("Canvas/MainMenu/PlayVsComputerBtn") is not None, "no main menu")
    check(game.rect("Canvas/MainMenu/ExitBtn") is None, "the page offers an EXIT button")
    report["audio after the tap"] = page.evaluate(
        "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    )

    # Turning the page to portrait resizes the canvas with it.
    page.send(
        "Emulation.setDeviceMetricsOverride",
        {"width": VIEW_HEIGHT, "height": VIEW_WIDTH, "deviceScaleFactor": PIXEL_RATIO,
         "mobile": True},
    )
    page.wait_for(
        f"Module.canvas.width == {VIEW_HEIGHT * PIXEL_RATIO} && "
        f"Module.canvas.height == {VIEW_WIDTH * PIXEL_RATIO}",
        "the canvas to follow the turn to portrait",
        timeout=10,
    )
    page.send(
        "Emulation.setDeviceMetricsOverride",
        {"width": VIEW_WIDTH, "height": VIEW_HEIGHT, "deviceScaleFactor": PIXEL_RATIO,
         "mobile": True},
    )
    page.wait_for(f"Module.canvas.width == {VIEW_WIDTH * PIXEL_RATIO}", "landscape again", 10)


def check_saved_data(game, report):
    page = game.page
    before = game.state()["soundEnabled"]
    game.tap_element("Canvas/MainMenu/SettingsBtn")
    game.wait_state(lambda s: s["curScreen"] == "Settings", "the settings screen")
    game.tap_element("Canvas/Settings/BG/Group0/SoundToggle")
    game.wait_state(lambda s: s["soundEnabled"] != before, "the sound switch to flip", 10)
    game.persisted()
    game.load()
    game.tap_to_start()
    kept = game.state()["soundEnabled"]
    check(kept != before, "the sound setting was lost on reload")

    # A damaged store: the game starts from defaults and keeps the old file aside.
    page.evaluate(
        f"""(() => {{
          for (const name of FS.readdir("{DATA_DIR}")) {{
            if (name.startsWith("prefs.sqlite3")) FS.unlink("{DATA_DIR}/" + name);
          }}
          FS.writeFile("{DATA_DIR}/prefs.sqlite3", "this is not a database, it is damaged");
          Module.carromPersist();
        }})()"""
    )
    game.persisted()
    game.load()
    game.tap_to_start()
    state = game.state()
    check(state["soundEnabled"] == before, "a damaged store did not give the default setting")
    kept_aside = page.evaluate(
        f'FS.readdir("{DATA_DIR}").filter((n) => n.startsWith("prefs.sqlite3.corrupt-"))'
    )
    check(len(kept_aside) == 1, f"the damaged file was not kept aside: {kept_aside}")
    report["damaged store notice"] = state["msgText"] or state["notifText"]


def strike_gesture(game, release_on_button):
    """Slides the power up and taps STRIKE (or, for the control, somewhere harmless)."""
    slider = "Canvas/InGame/PowerMeters/Parent/SetPower/Slider"
    game.drag([game.slider_point(slider, 0.3 + 0.05 * i) for i in range(11)])
    if release_on_button:
        game.tap_element("Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn")
    else:
        game.tap(VIEW_WIDTH / 2, 12)


def check_match(game, report, screenshot_path):
    page = game.page
    # A tap on the menu soon after the page has been reloaded is now and then lost in the
    # page (about one run in three here). A player taps again, and so does this check; the
    # report says how many taps it took.
    for taps in range(1, 4):
        game.tap_element("Canvas/MainMenu/PlayVsComputerBtn")
        try:
            game.wait_state(lambda s: s["curScreen"] == "EnterName", "the name screen", 15)
            break
        except CheckFailed:
            if taps == 3:
                raise
    report["taps for the name screen"] = taps
    game.tap_element("Canvas/EnterName/BG/Group/PlayBtn")
    game.wait_state(
        lambda s: s["curScreen"] == "InGame" and s["tossDone"] and s["currentTurn"] == 0
        and s["ballIsStanding"] and not s["aiPlaying"],
        "the player's first turn (after the computer's, when it breaks)",
        timeout=180,
    )
    game.settled_rect("Canvas/InGame/PowerMeters/Parent/SetPower/StrikeBtn")
    time.sleep(1.5)  # the camera's glide to the player's side
    page.evaluate("Module.carromFrameTimesReset()")
    start = game.state()

    # Place: slide the striker a little along the baseline.
    sx, sy = game.on_screen(tuple(start["striker"]["position"]))
    game.drag([(sx + 12 * i, sy) for i in range(10)])
    placed = game.state()
    check(
        abs(placed["striker"]["position"][0] - start["striker"]["position"][0]) > 0.1,
        "dragging the striker did not move it along the baseline",
    )
    # Aim: swipes across the board, between the striker and the rack (a swipe over the
    # rack turns the rack before the break), turn the aim towards the rack.
    x, y, z = placed["striker"]["position"]
    rack = [p["position"] for p in placed["pieces"] if p["active"]]
    cx = sum(p[0] for p in rack) / len(rack)
    cz = sum(p[2] for p in rack) / len(rack)
    wanted = math.degrees(math.atan2(cx - x, cz - z))
    bx, by = game.on_screen((x, y, z + 4.0))
    aimed = placed
    for _ in range(12):
        error = angle_between(aimed["aimYaw"], wanted)
        if abs(error) < 4.0 and aimed is not placed:
            break
        step = max(4, min(20, abs(error))) * (1 if error > 0 else -1)
        game.drag([(bx + step * i, by) for i in range(6)], pause=1 / 60)
        time.sleep(0.4)
        aimed = game.state()
    turned = angle_between(placed["aimYaw"], aimed["aimYaw"])
    check(abs(turned) > 1.0, "swipes on the board did not turn the aim")
    check(
        abs(angle_between(aimed["aimYaw"], wanted)) < 8.0,
        f"the aim is {aimed['aimYaw']:.1f} degrees, not {wanted:.1f}",
    )

    # Negative control: a gesture that never lets go on STRIKE strikes nothing, and the
    # same check as below says so.
    strike_gesture(game, release_on_button=False)
    time.sleep(1.0)
    control = game.state()
    check(control["strikeCount"] == aimed["strikeCount"], "the control gesture struck")
    check(strike_problem(aimed, control) is not None, "the strike check passed without a strike")

    strike_gesture(game, release_on_button=True)
    game.wait_state(lambda s: s["strikeCount"] > aimed["strikeCount"], "the strike", 10)
    time.sleep(0.5)
    moving = game.state()
    report["frame times in the match"] = page.evaluate("Module.carromFrameTimes()")
    shot = screenshot(page)
    if screenshot_path:
        with open(screenshot_path, "wb") as out:
            out.write(shot)
    after = game.wait_state(lambda s: s["ballIsStanding"], "the pieces to come to rest", 60)
    problem = strike_problem(aimed, after)
    check(problem is None, problem or "")
    bx, by = game.on_screen(BOARD_SPOT)
    problem = board_colour_problem(shot, int(bx * game.ratio), int(by * game.ratio))
    check(problem is None, problem or "")
    report["pieces moved by the strike"] = moved_pieces(aimed, after)
    report["pieces in motion 0.5 s after the strike"] = moved_pieces(aimed, moving)


def angle_between(a, b):
    """The turn in degrees (-180 .. 180) from angle a to angle b."""
    return (b - a + 180.0) % 360.0 - 180.0


def moved_pieces(before, after):
    count = 0
    for a, b in zip(before["pieces"], after["pieces"]):
        shift = sum((p - q) ** 2 for p, q in zip(a["position"], b["position"])) ** 0.5
        if a["active"] != b["active"] or shift > 0.05:
            count += 1
    return count


def strike_problem(before, after):
    """None when a strike happened between the two states and moved pieces."""
    if after["strikeCount"] <= before["strikeCount"]:
        return "no strike happened"
    if moved_pieces(before, after) == 0:
        return "the strike moved no piece"
    return None


def check_link(game, browser):
    page = game.page
    address = game.url.rsplit("/", 1)[0] + "/rating-link-target"
    frames = page.evaluate("Module.carromFrameTimes().total")
    # As from the tap on the game's link: a browser opens tabs only from a user's gesture.
    opened_it = page.evaluate(f"Module.carromOpenUrl({json.dumps(address)})", user_gesture=True)
    check(opened_it, "the link was refused")
    deadline = time.monotonic() + 10
    while True:
        targets = browser.send("Target.getTargets")["targetInfos"]
        opened = [
            t for t in targets if t["type"] == "page" and t["url"].endswith("/rating-link-target")
        ]
        if opened or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    check(len(opened) == 1, "the link did not open in a new tab")
    here = [t for t in targets if t["targetId"] == page.target_id]
    check(here and here[0]["url"] == game.url, "the game's page left its address")
    time.sleep(0.5)
    check(page.evaluate("Module.carromFrameTimes().total") != frames, "the game stopped")
    browser.send("Target.closeTarget", {"targetId": opened[0]["targetId"]})


def check_blank_page_fails_the_colour_check(browser):
    blank = devtools.Page(browser)
    blank.send(
        "Emulation.setDeviceMetricsOverride",
        {"width": VIEW_WIDTH, "height": VIEW_HEIGHT, "deviceScaleFactor": 1, "mobile": True},
    )
    problem = board_colour_problem(screenshot(blank), VIEW_WIDTH // 2, VIEW_HEIGHT // 2)
    check(problem is not None, "the colour check passed on a blank page")
    browser.send("Target.closeTarget", {"targetId": blank.target_id})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page_dir")
    parser.add_argument("--screenshot", help="where to keep the screenshot of the match")
    args = parser.parse_args()

    report = {}
    wasm = os.path.join(args.page_dir, "index.wasm")
    report["index.wasm bytes"] = os.path.getsize(wasm)
    failures = []
    if report["index.wasm bytes"] > MAX_WASM_BYTES:
        failures.append(f"index.wasm is over {MAX_WASM_BYTES} bytes")

    server = serve(args.page_dir)
    log = os.path.join(tempfile.gettempdir(), f"carrom-chromium-{os.getpid()}.log")
    url = f"http://127.0.0.1:{server.server_port}/index.html"
    with devtools.Browser(devtools.find_chromium(), log) as browser:
        page = devtools.Page(browser)
        page.send(
            "Emulation.setDeviceMetricsOverride",
            {"width": VIEW_WIDTH, "height": VIEW_HEIGHT, "deviceScaleFactor": PIXEL_RATIO,
             "mobile": True},
        )
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        game = Game(page, url)
        for step in (
            lambda: check_page(game, report),
            lambda: check_saved_data(game, report),
            lambda: check_match(game, report, args.screenshot),
            lambda: check_link(game, browser),
            lambda: check_blank_page_fails_the_colour_check(browser),
        ):
            try:
                step()
            except (CheckFailed, devtools.DevToolsError) as error:
                failures.append(str(error))
                # What the page showed when it failed, kept beside the match's picture.
                if args.screenshot:
                    failed = os.path.splitext(args.screenshot)[0] + "-failed.png"
                    with open(failed, "wb") as out:
                        out.write(screenshot(page))
                    print(f"the page as it failed: {failed}", file=sys.stderr)
                break
        if failures:
            print("page console:\n  " + "\n  ".join(page.console()[-40:]), file=sys.stderr)
    server.shutdown()

    for key, value in report.items():
        print(f"{key}: {value}")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    print("browser test: " + ("failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
