"""What the X server and the window manager say about the program's windows, read with xwininfo
and xprop. xdotool's own geometry adds a reparenting window manager's frame offset twice, so
positions come from xwininfo, which asks the server where the client area is."""
import re
import subprocess


def _run(env, *args):
    # In a UTF-8 locale xprop prints titles as they are, whatever locale the tests run in.
    return subprocess.run(args, capture_output=True, text=True, env=dict(env, LC_ALL="C.UTF-8"),
                          timeout=30).stdout


def geometry(env, wid):
    """The client area of a mapped window on the screen, (x, y, width, height), or None."""
    out = _run(env, "xwininfo", "-id", str(wid))
    values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height|Map State):\s*(\S+)",
                             out, re.M))
    if values.get("Map State") != "IsViewable":
        return None
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def prop(env, wid, name):
    """The text after '=' of one property as xprop prints it, or None when it is not set; wid
    "root" reads the root window's."""
    where = ["-root"] if wid == "root" else ["-id", str(wid)]
    out = _run(env, "xprop", *where, name).strip()
    if "=" in out:
        return out.split("=", 1)[1].strip()
    # WM_TRANSIENT_FOR(WINDOW): window id # 0x...; an unset one reads "...:  not found."
    if out.endswith(("not found.", "no such atom on any window.")) or ":" not in out:
        return None
    return out.split(":", 1)[1].strip()


def atoms(env, wid, name):
    value = prop(env, wid, name)
    return [a.strip() for a in value.split(",")] if value else []


def frame_extents(env, wid):
    """The window manager's frame around a window: (left, right, top, bottom)."""
    value = prop(env, wid, "_NET_FRAME_EXTENTS")
    return tuple(int(v) for v in value.split(",")) if value else (0, 0, 0, 0)


def outer(env, wid):
    """A mapped window with its frame: (x, y, width, height), or None."""
    g = geometry(env, wid)
    if g is None:
        return None
    left, right, top, bottom = frame_extents(env, wid)
    return g[0] - left, g[1] - top, g[2] + left + right, g[3] + top + bottom


def _root_windows(env, name):
    return [int(i, 16) for i in re.findall(r"0x[0-9a-f]+", prop(env, "root", name) or "")]


def stacking(env):
    """The managed windows from bottom to top, as the window manager stacks them."""
    return _root_windows(env, "_NET_CLIENT_LIST_STACKING")


def client_list(env):
    return _root_windows(env, "_NET_CLIENT_LIST")


def focused_window(env):
    """The window that has the keyboard, as the X server has it."""
    out = _run(env, "xdotool", "getwindowfocus", "-f")
    return int(out) if out.strip().isdigit() else None


def work_area(env, screen):
    """The root window's _NET_WORKAREA for the first desktop, the screen without the panels
    that a window manager keeps free; the whole screen (width, height) where it has none."""
    value = prop(env, "root", "_NET_WORKAREA")
    numbers = [int(n) for n in value.split(",")[:4]] if value else []
    return tuple(numbers) if len(numbers) == 4 else (0, 0, *screen)


def keypad_place(client, frame, keypad, area):
    """Where the program puts its keypad, (x, y), beside a main window whose client area is
    client and whose frame is frame (both x, y, width, height; the client again for a window the
    program sees no frame of): against the frame's right edge wherever the keypad (width,
    height) fits in the area (x, y, width, height), else inside the window's right edge, or the
    area's where the window reaches past it; pushed back into the area on the left and bottom,
    and never above it."""
    cx, cy, cw, _ = client
    ax, ay, aw, ah = area
    x = cx + cw + max(frame[0] + frame[2] - (cx + cw), 0)
    if x + keypad[0] > ax + aw:
        x = min(cx + cw, ax + aw) - keypad[0]
    return max(x, ax), min(max(cy, ay), max(ay, ay + ah - keypad[1]))
