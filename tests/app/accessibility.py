"""Reads and drives the desktop program over AT-SPI, as a screen reader does.

Usage: accessibility.py PROGRAM (on a display, with a session bus; the
program's folder is its working folder). Fails with the first broken promise.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 20.0


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def pump(seconds=0.0):
    """Lets AT-SPI deliver its events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, condition):
    """The condition's first true value, or a failure after TIMEOUT."""
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
        except Exception:  # an object that went away meanwhile
            value = None
        if value:
            return value
        time.sleep(0.05)
    fail("never: " + what)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for child in descendants(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
    return None


def expect(what, actual, expected):
    if actual != expected:
        fail("%s: %r, expected %r" % (what, actual, expected))


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s %r has no Press action (%s)" % (node.getRoleName(), node.name, names))
    action.doAction(names.index("Press"))


def label_of(node):
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


def main():
    program = sys.argv[1]
    described = []  # names of the objects whose description changed

    def on_description(event):
        described.append(event.source.name)

    pyatspi.Registry.registerEventListener(
        on_description, "object:property-change:accessible-description")
    process = subprocess.Popen([program])
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the bus",
                   lambda: next((a for a in desktop if a and a.name == "orvane-qr"), None))
    main_window = wait_for("the main window", lambda: find(app, "frame", "Orvane QR Code  Maker"))
    expect("main window's parent", main_window.parent.getRoleName(), "application")

    image = wait_for("the picture", lambda: find(main_window, "image", "QR Code"))
    description = r"Version \d+, (\d+) \u00D7 \1 modules, (\d+) \u00D7 \2 pixels"
    if not re.fullmatch(description, image.description):
        fail("picture description %r" % image.description)
    if image.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("the picture is a stop of the Tab order")
    for caption in ("Preview", "Print", "Copy To Clipboard", "Save To File", "Help", "Exit"):
        button = find(main_window, "push button", caption)
        if button is None:
            fail("no button %r" % caption)
        press_names = [button.queryAction().getName(i) for i in range(button.queryAction().nActions)]
        if "Press" not in press_names:
            fail("button %r has no Press action" % caption)
    editor = find(main_window, "text", "Value:")
    if editor is None:
        fail("the editor is not named after its label")
    if find(main_window, "text", "Scale:") is None:
        fail("the scale box is not named after its label")

    # A Preview of a new text tells the reader what the picture holds now; a
    # Preview of the same text tells it again.
    editor.queryEditableText().setTextContents("1234567890" * 20)
    described.clear()
    press(find(main_window, "push button", "Preview"))
    wait_for("the new picture's description",
             lambda: image.description.startswith("Version 5, 37 \u00D7 37 modules, 296"))
    wait_for("a description-changed event", lambda: "QR Code" in described)
    described.clear()
    press(find(main_window, "push button", "Preview"))
    wait_for("a description-changed event for the same picture", lambda: "QR Code" in described)

    # The print window: a modal dialog with a described preview.
    press(find(main_window, "push button", "Print"))
    dialog = wait_for("the print window", lambda: find(app, "dialog", "Print Form"))
    if not dialog.getState().contains(pyatspi.STATE_MODAL):
        fail("the print window is not modal")
    preview = wait_for("the print preview", lambda: find(dialog, "image", "Print preview"))
    expect("print preview", preview.description, "page 1 of 1, zoom 100 %")
    expect("page from", find(dialog, "text", "Print Page From:") is not None, True)
    expect("page to", find(dialog, "text", "To") is not None, True)
    printer = find(dialog, "combo box")
    expect("printer list's label", label_of(printer), "Printer:")
    described.clear()
    press(find(dialog, "push button", "Zoon In"))
    wait_for("zoom 110 %", lambda: preview.description == "page 1 of 1, zoom 110 %")
    wait_for("a description-changed event of the preview", lambda: "Print preview" in described)
    press(find(dialog, "push button", "Zoon out"))
    wait_for("zoom 100 %", lambda: preview.description == "page 1 of 1, zoom 100 %")
    for caption in ("First", "Prev", "Next", "Last"):
        button = find(dialog, "push button", caption)
        if button is None or button.getState().contains(pyatspi.STATE_ENABLED):
            fail("page button %r is not there, disabled" % caption)
    press(find(dialog, "push button", "Print"))
    jobs = wait_for("a job on the queue", lambda: subprocess.run(
        ["lpstat", "-W", "all", "-o", "office"], capture_output=True, text=True).stdout.strip())
    press(find(dialog, "push button", "Close"))
    wait_for("the print window to close", lambda: find(app, "dialog", "Print Form") is None)

    press(find(main_window, "push button", "Exit"))
    try:
        status = process.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        fail("the program did not end on Exit")
    expect("exit status", status, 0)
    print("accessibility over AT-SPI: passed (%s)" % jobs.split()[0])


main()
