"""The tuner as a screen reader sees it: its accessible tree on the private
accessibility bus, found by process id, with the few gestures the steps use.

Every wait polls for the state that matters up to a generous limit; nothing
here sleeps a fixed time and then assumes the tool has caught up.
"""

import time

import pyatspi
from gi.repository import GLib

# Generous: a loaded two-core machine builds in the background while the suite runs.
DEFAULT_TIMEOUT = 30.0
POLL = 0.05


class E2EError(AssertionError):
    pass


def pump():
    """Delivers the accessibility events that have arrived (they come through
    GLib's main context, which nothing else here runs)."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_until(what, predicate, timeout=DEFAULT_TIMEOUT):
    """Polls `predicate` until it returns something true and returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # a node that went away while it was read
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise E2EError(f"timed out after {timeout:.0f}s waiting for {what}{detail}")
        time.sleep(POLL)


def role(node):
    return node.getRoleName()


def state(node, which):
    return node.getState().contains(which)


def showing(node):
    return state(node, pyatspi.STATE_SHOWING)


def checked(node):
    return state(node, pyatspi.STATE_CHECKED)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, only_showing=True):
    """Depth first, skipping the subtrees of hidden nodes (pages not shown)."""
    stack = [node]
    while stack:
        current = stack.pop()
        try:
            if only_showing and current is not node and not showing(current):
                continue
            kids = children(current)
        except Exception:
            continue
        yield current
        stack.extend(reversed(kids))


def describe(node):
    try:
        return f"[{role(node)}] {node.name!r}"
    except Exception:
        return "[gone]"


def dump(node, depth=0, out=None, only_showing=True):
    """The tree below `node` as text, for a failure report."""
    lines = [] if out is None else out
    try:
        flags = "".join(flag for flag, which in (("S", pyatspi.STATE_SHOWING), ("C", pyatspi.STATE_CHECKED),
                                                 ("F", pyatspi.STATE_FOCUSED)) if state(node, which))
        value = ""
        try:
            value = f" value={node.queryValue().currentValue}"
        except NotImplementedError:
            pass
        lines.append("  " * depth + f"{describe(node)} desc={node.description!r} {flags}{value}")
        for child in children(node):
            if only_showing and not showing(child):
                continue
            dump(child, depth + 1, lines, only_showing)
    except Exception as error:
        lines.append("  " * depth + f"<{error}>")
    return lines


class Tuner:
    """The tuner's application node and the ways to reach its controls."""

    def __init__(self, pid):
        self.pid = pid
        # Popup menus are no children of the application (Qt leaves popups out
        # of its top-level list): they are only seen when they show.
        self._shown = []
        pyatspi.Registry.registerEventListener(self._on_showing, "object:state-changed:showing")
        self.app = wait_until(f"the tuner (pid {pid}) on the accessibility bus", self._find_app, timeout=60)

    def _on_showing(self, event):
        try:
            if event.detail1 and event.source.get_process_id() == self.pid:
                self._shown.append(event.source)
        except Exception:
            pass

    def shown_mark(self):
        pump()
        return len(self._shown)

    def popup_menu(self, since):
        """The popup menu that showed after `since` (a shown_mark())."""
        def find():
            menus = [n for n in self._shown[since:] if role(n) == "popup menu" and showing(n)]
            return menus[-1] if menus else None
        return wait_until("a popup menu", find)

    def menu_entry(self, button, entry):
        """Opens the menu behind `button` and chooses `entry`."""
        since = self.shown_mark()
        self.press(button)
        menu = self.popup_menu(since)
        item = self.find(f"menu entry {entry!r}", lambda n: role(n) == "menu item" and n.name == entry, root=menu)
        self.click(item)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.pid:
                    return app
            except Exception:
                continue
        return None

    # ---- finding ----

    def windows(self):
        return [w for w in children(self.app) if showing(w)]

    def main_window(self):
        """The largest window titled with the product: its dialogs are smaller."""
        def find():
            titled = [w for w in self.windows() if w.name == "VQD-R260"]
            return max(titled, key=lambda w: self.extents(w)[2] * self.extents(w)[3], default=None)
        return wait_until("the main window", find)

    def find_all(self, match, root=None):
        roots = [root] if root is not None else self.windows()
        found = []
        for top in roots:
            found.extend(n for n in walk(top) if match(n))
        return found

    def find(self, what, match, root=None, timeout=DEFAULT_TIMEOUT):
        """The one showing node that `match` accepts, waited for."""
        def one():
            nodes = self.find_all(match, root)
            if len(nodes) > 1:
                raise E2EError(f"{what}: {len(nodes)} nodes match: {[describe(n) for n in nodes]}")
            return nodes[0] if nodes else None
        try:
            return wait_until(what, one, timeout)
        except E2EError as error:
            raise E2EError(f"{error}\n" + "\n".join(self.dump_windows())) from None

    def named(self, name, roles=None, root=None, timeout=DEFAULT_TIMEOUT):
        roles = {roles} if isinstance(roles, str) else roles
        return self.find(f"{name!r}" + (f" ({'/'.join(sorted(roles))})" if roles else ""),
                         lambda n: n.name == name and (roles is None or role(n) in roles), root, timeout)

    def window_named(self, name, timeout=DEFAULT_TIMEOUT):
        def find():
            matches = [w for w in self.windows() if w.name == name]
            return matches[-1] if matches else None
        try:
            return wait_until(f"window {name!r}", find, timeout)
        except E2EError as error:
            raise E2EError(f"{error}\n" + "\n".join(self.dump_windows())) from None

    def window_with(self, what, match, timeout=DEFAULT_TIMEOUT):
        """A window besides the main one (a dialog, a message box) holding a node `match` accepts."""
        main = self.main_window()

        def find():
            for window in reversed(self.windows()):
                if window == main:
                    continue
                if any(match(n) for n in walk(window)):
                    return window
            return None
        try:
            return wait_until(what, find, timeout)
        except E2EError as error:
            raise E2EError(f"{error}\n" + "\n".join(self.dump_windows())) from None

    def dump_windows(self):
        lines = []
        for window in self.windows():
            dump(window, 0, lines)
        return lines

    # ---- gestures ----

    def press(self, node):
        """The node's first action, a screen reader's "activate": a click for
        a button, checkable or not, a menu for a menu button."""
        action = node.queryAction()
        if action.nActions < 1:
            raise E2EError(f"{describe(node)} has no action")
        try:
            action.doAction(0)
        except GLib.GError as error:
            # An action that opens a modal dialog answers only once the dialog
            # closes; the caller waits for the dialog itself.
            if "Did not receive a reply" not in str(error):
                raise

    def set_value(self, node, value):
        node.queryValue().currentValue = float(value)

    def value(self, node):
        return node.queryValue().currentValue

    def set_text(self, node, text):
        editable = node.queryEditableText()
        editable.setTextContents(text)

    def extents(self, node):
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def click_at(self, x, y, button=1):
        """A real pointer click, through the X server (the registry's XTest)."""
        pyatspi.Registry.generateMouseEvent(x, y, f"b{button}c")

    def click(self, node, button=1):
        """A real pointer click in the middle of the node."""
        x, y, width, height = self.extents(node)
        self.click_at(x + width // 2, y + height // 2, button)
