#!/usr/bin/python3
"""Options > Integration with the system's package installed (Dolphin's and Nemo's entries in a
system data folder): the box shows them offered; clearing it and OK hides Dolphin's entry from
this user by a service menu of the same name without actions; ticking it again and OK installs
the user's own entries in its place."""

import os

import harness
from harness import Session, wait_for

NAME = "com.corvell.Tagwright"


def set_integration(s, main):
    """Opens Options at its Integration page, clicks the box and presses OK."""
    s.activate(main)
    s.key("alt+t", "o")
    options = s.wait_window("Options")
    s.activate(options)
    s.click(options, "qt_tabwidget_tabbar", x=-8)
    wait_for(lambda: "1063" in s.controls(options), "the Integration page")
    s.click(options, "1063")
    s.click(options, "1")
    s.wait_closed(options)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def test():
    with Session("options_shell_integration") as s:
        system = s.path("system")
        for relative, text in (
                (f"kio/servicemenus/{NAME}.desktop",
                 "[Desktop Entry]\nType=Service\nMimeType=audio/mpeg;\nActions=open;\n\n"
                 "[Desktop Action open]\nName=Tagwright\nExec=/usr/bin/tagwright %F\n"),
                (f"nemo/actions/{NAME}.nemo_action",
                 "[Nemo Action]\nName=Tagwright\nExec=/usr/bin/tagwright %F\n"
                 "Selection=notnone\nExtensions=mp3;\n")):
            os.makedirs(os.path.dirname(os.path.join(system, relative)), exist_ok=True)
            with open(os.path.join(system, relative), "w") as f:
                f.write(text)
        # The program and its registration run take the system's data folders from here.
        os.environ["XDG_DATA_DIRS"] = system
        data = s.path("home/.local/share")
        service_menu = os.path.join(data, f"kio/servicemenus/{NAME}.desktop")
        s.make_files("music", [dict(title="A")])
        main = s.start([s.path("music")])

        set_integration(s, main)
        wait_for(lambda: os.path.exists(service_menu) and "\nHidden=true\n" in read(service_menu),
                 "the user's service menu hiding the system's")
        hidden = read(service_menu)
        if "\nActions=\n" not in hidden or "Exec=" in hidden:
            raise harness.E2eError(f"the hiding service menu offers an action:\n{hidden}")

        set_integration(s, main)
        wait_for(lambda: "Exec=" in read(service_menu) and "Hidden=true" not in read(service_menu),
                 "the user's own service menu")
        wait_for(lambda: os.path.exists(os.path.join(data, f"applications/{NAME}.desktop")),
                 "the user's desktop entry")
        s.quit()


harness.run(test)
