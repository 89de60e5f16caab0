#!/usr/bin/env python3
"""The real VELARDO on a real X server with a window manager, driven from the keyboard.

A brewery is set up with `velardo-tool demo-data` (company, tables and this year's books up to
today); VELARDO starts on it under Xvfb with openbox, and xdotool types a production and a
washing through the menu and the entry screens, as an operator would: window activation, focus
moves and the closing of each screen go through the window manager, which the offscreen
platform of the other screen tests leaves out. The year file is then read back with
`velardo-tool dump`.

Exit 0 when both movements are stored as typed, 1 when not, 77 (skipped) when no X server
can be started here.
"""

import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
MAIN_TITLE = "Telematizzazione delle accise"
PRODUCTION_TITLE = "Produzione Propria"
WASHING_TITLE = "Lavaggio / sanificazione"


class Failure(Exception):
    pass


def start_x_server():
    """Xvfb on the first free display it finds; (process, display) or None."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError:
        return None
    os.close(write_end)
    number = b""
    deadline = time.time() + 15
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while time.time() < deadline and not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        return None
    return server, ":" + number.decode().strip()


class Desktop:
    def __init__(self, display):
        self.env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout.strip()

    def active_title(self):
        return self.xdotool("getactivewindow", "getwindowname", check=False)

    def wait_active(self, title, seconds=30):
        """Waits until the active window's title starts with `title`."""
        deadline = time.time() + seconds
        seen = ""
        while time.time() < deadline:
            seen = self.active_title()
            if seen.startswith(title):
                return
            time.sleep(0.2)
        raise Failure("waited for the window %r, the active one is %r" % (title, seen))

    def reach_main_window(self, seconds=60):
        """Waits for the main window; message boxes shown on the way (start-up notices, titled
        like the program) are answered with their default button, as an operator would."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            found = self.xdotool("search", "--onlyvisible", "--name", MAIN_TITLE, check=False)
            if found:
                self.xdotool("windowactivate", "--sync", found.splitlines()[0], check=False)
                self.wait_active(MAIN_TITLE)
                return
            if self.active_title() == "VELARDO":
                print("start-up: a message box answered with Return")
                self.keys("Return")
            time.sleep(0.3)
        raise Failure("the main window did not appear; the active window is %r" % self.active_title())

    def keys(self, *keys):
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            time.sleep(0.15)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)
        time.sleep(0.15)

    def retype(self, text):
        """Replaces the content of the focused field."""
        self.keys("ctrl+a", "BackSpace")
        self.type(text)


def dump(tool, path):
    result = subprocess.run([tool, "dump", path], capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        raise Failure("velardo-tool dump %s: %s" % (path, result.stderr))
    return [json.loads(line) for line in result.stdout.splitlines() if line.strip()]


def run(args, desktop, folder):
    today = datetime.date.today()
    year = today.year
    subprocess.run([args.tool, "demo-data", "--year", str(year), "--movements", "40", "--folder", folder],
                   check=True, capture_output=True, timeout=120)
    # The version check must not reach out to the internet: a closed port on this machine.
    with open(os.path.join(folder, "DATI_GEN", "VELARDO.INI"), "w") as ini:
        ini.write("[Aggiornamenti]\r\nSito=https://127.0.0.1:9\r\n")
    rgm = os.path.join(folder, "REGISTRI", "%d.RGM" % year)
    before = dump(args.tool, rgm)
    meter = max(r["MeterEnd"] for r in before)

    velardo = subprocess.Popen([args.velardo], cwd=folder, env=desktop.env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        desktop.reach_main_window()
        typed_date = today.strftime("%d%m%Y")

        # Produzioni / Lavaggi > Nuova Produzione
        desktop.keys("alt+p", "n")
        desktop.wait_active(PRODUCTION_TITLE)
        desktop.retype(typed_date)        # DATMOV
        desktop.keys("Tab")
        desktop.type("901")               # NUMDOC: brew number
        desktop.keys("Tab", "Tab")        # the PEC date stays as proposed
        desktop.retype("1830")            # MITDES
        desktop.keys("Tab")
        desktop.type("BIONDA")            # PRODAZ
        desktop.keys("Tab", "Tab")        # the initial reading is the last final one
        desktop.retype(str(meter + 1250)) # INTER2
        desktop.keys("Tab", "Tab")        # litres computed
        desktop.retype("12,5")            # DOUBL5: degree Plato
        desktop.keys("Tab")
        desktop.type("cotta di prova")    # ANNOTA
        desktop.keys("Tab", "space")      # BCONF
        desktop.wait_active(MAIN_TITLE)

        # Produzioni / Lavaggi > Lavaggio
        desktop.keys("alt+p", "l")
        desktop.wait_active(WASHING_TITLE)
        desktop.retype(typed_date)        # DATMOV
        desktop.keys("Tab", "Tab")        # the initial reading is the production's final one
        desktop.retype(str(meter + 1250 + 180))
        desktop.keys("Tab")
        desktop.type("lavaggio serbatoi")
        desktop.keys("Tab", "space")
        desktop.wait_active(MAIN_TITLE)
    finally:
        velardo.terminate()
        try:
            output, _ = velardo.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            velardo.kill()
            output, _ = velardo.communicate()
        if output.strip():
            print("VELARDO said:\n" + output)

    after = dump(args.tool, rgm)
    added = after[len(before):]
    if [r["CauseCode"] for r in added] != ["114", "129"]:
        raise Failure("expected a production and a washing after the demo's movements, found %r" % added)
    production, washing = added
    expected = {
        "MovementDateText": today.strftime("%d/%m/%Y"), "DocumentNumber": "901", "PecTime": "18:30",
        "Description": "BIONDA", "MeterStart": meter, "MeterEnd": meter + 1250, "Litres": 1250,
        "DegreesPlato": 12.5, "HectolitreDegrees": 156.25, "Note": "cotta di prova",
    }
    for field, value in expected.items():
        if production[field] != value:
            raise Failure("production %s: %r, typed %r" % (field, production[field], value))
    if abs(production["Excise"] - round(156.25 * 2.99, 2)) > 0.001:
        raise Failure("production Excise: %r" % production["Excise"])
    expected = {"MovementDateText": today.strftime("%d/%m/%Y"), "MeterStart": meter + 1250,
                "MeterEnd": meter + 1430, "Note": "lavaggio serbatoi"}
    for field, value in expected.items():
        if washing[field] != value:
            raise Failure("washing %s: %r, typed %r" % (field, washing[field], value))
    if production["RecordNumber"] == washing["RecordNumber"]:
        raise Failure("two movements share a record number")
    check = subprocess.run([args.tool, "check", folder], capture_output=True, text=True, timeout=60)
    if check.returncode != 0:
        raise Failure("velardo-tool check: " + check.stdout + check.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velardo", required=True)
    parser.add_argument("--tool", required=True)
    args = parser.parse_args()

    missing = [p for p in ("Xvfb", "openbox", "xdotool") if shutil.which(p) is None]
    if missing:
        print("SKIPPED: no X server can be started here (missing: %s; scripts/setup installs them)"
              % ", ".join(missing))
        return SKIP
    started = start_x_server()
    if started is None:
        print("SKIPPED: Xvfb did not start, so there is no X server for the end-to-end test")
        return SKIP
    server, display = started
    desktop = Desktop(display)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=desktop.env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    folder = tempfile.mkdtemp(prefix="velardo-e2e-")
    try:
        time.sleep(1)  # openbox takes over the screen
        run(args, desktop, folder)
        print("a production and a washing typed into VELARDO are in the year file")
        return 0
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        print("FAILED: %s" % error)
        return 1
    finally:
        wm.terminate()
        server.terminate()
        wm.wait()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
