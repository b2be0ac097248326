"""Headless Chromium for the tests of regview's pages and drawings, driven
through chromedriver by selenium (Debian's chromium, chromium-driver and
python3-selenium).

The browser starts with a fresh profile and with everything that would
reach the network off. It keeps the console's messages and the network's
events, which problems() reads: every message at warning level or above
and every request of the page's for anything but the document itself is a
problem.
"""
import json
import os
import shutil
import tempfile
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

FLAGS = [
    "--headless",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--window-size=1400,1000",
    "--force-device-scale-factor=1",
    "--hide-scrollbars",
    # A test changes a page's address more often than a person would;
    # Chromium would slow such a page down and say so on its console.
    "--disable-ipc-flooding-protection",
]


class Browser:
    def __init__(self, chromium, chromedriver):
        self.profile = tempfile.mkdtemp(prefix="regview-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium
        for flag in FLAGS + ["--user-data-dir=" + self.profile]:
            options.add_argument(flag)
        if os.geteuid() == 0:  # Chromium's sandbox refuses to run as root
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(chromedriver), options=options)
        self.documents = set()  # the files opened, the only requests allowed
        self.opened = False  # since problems() last looked

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, path, fragment=""):
        """Opens the file at `path`, and `#fragment` in it."""
        url = "file://" + urllib.parse.quote(os.path.abspath(path))
        self.documents.add(url)
        self.opened = True
        self.driver.get(url + ("#" + fragment if fragment else ""))

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def click_at(self, x, y):
        """A real click at (x, y) of the viewport, in CSS pixels."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(round(x)), int(round(y)))
        actions.pointer_action.click()
        actions.perform()

    def problems(self):
        """What went wrong since the last call: the console's warnings and
        errors, and requests for anything but the documents opened. Raises
        if a document was opened but the browser logged no request for it,
        as then no other request could have been seen either."""
        found = []
        for entry in self.driver.get_log("browser"):
            if entry["level"] in ("WARNING", "SEVERE"):
                found.append("console: " + entry["message"])
        requests = 0
        asked = {}  # each request's URL, by its id
        blocked = set()  # those that the browser refused before they left
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            params = message["params"]
            # The page's own requests, not those of the browser's pages.
            if (message["method"] == "Network.requestWillBeSent"
                    and params.get("documentURL", "").split("#")[0] in self.documents):
                requests += 1
                asked[params["requestId"]] = params["request"]["url"].split("#")[0]
            elif message["method"] == "Network.loadingFailed" and params.get("blockedReason"):
                blocked.add(params["requestId"])
        for request, url in asked.items():
            if url not in self.documents and request not in blocked:
                found.append("request: " + url)
        if self.opened and requests == 0:
            raise AssertionError("the browser logged no request, not even for the document")
        self.opened = False
        return found
