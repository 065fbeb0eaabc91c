#!/usr/bin/env python3
"""Writes a CTest directory whose tests run a build's Wine tests again under
the Wine 10 of the Debian 13 root: every test labelled "wine" gets a twin
NAME_wine10 with the same command and properties and TRINOKE_WINE=10 in its
environment, which scripts/wine-run.sh (and the reproducibility check, which
builds with Debian 13's tools) obey by running in the root
(scripts/debian13-run.sh). A Wine test added to the build gets its twin
with no change here.

usage: wine10_tests.py TESTS_JSON OUT_DIR
(TESTS_JSON from ctest --show-only=json-v1)"""
import json
import os
import sys

SUFFIX = "_wine10"
# The twins keep the locks of their originals, and a twin whose original
# holds the first prefix holds the second's too: the two Wines run the same
# test programs from the same folders, and the main window's tests keep a
# settings file beside their program, so a Wine test never runs beside a
# test of the other Wine. (The reproducibility check holds neither: it runs
# no Wine, and its twin builds in the Debian 13 root.)
FIRST_PREFIX = "wine_prefix"
SECOND_PREFIX = "wine10_prefix"


def quoted(value):
    text = str(value)
    for plain, escaped in (("\\", "\\\\"), ('"', '\\"'), ("$", "\\$")):
        text = text.replace(plain, escaped)
    return '"' + text + '"'


def cmake_value(value):
    if isinstance(value, list):
        return quoted(";".join(str(item) for item in value))
    if isinstance(value, bool):
        return quoted("ON" if value else "OFF")
    return quoted(value)


def twins(tests):
    lines = []
    for test in tests:
        properties = {item["name"]: item["value"] for item in test.get("properties", [])}
        if "wine" not in properties.get("LABELS", []) or "command" not in test:
            continue
        name = test["name"] + SUFFIX
        lines.append("add_test(%s %s)" % (quoted(name), " ".join(quoted(part) for part in test["command"])))
        properties.pop("_BACKTRACE_TRIPLES", None)
        locks = properties.get("RESOURCE_LOCK", [])
        if FIRST_PREFIX in locks and SECOND_PREFIX not in locks:
            locks = locks + [SECOND_PREFIX]
        properties["RESOURCE_LOCK"] = locks
        properties["LABELS"] = properties.get("LABELS", []) + ["wine10"]
        properties["ENVIRONMENT"] = properties.get("ENVIRONMENT", []) + ["TRINOKE_WINE=10"]
        settings = " ".join("%s %s" % (key, cmake_value(value)) for key, value in sorted(properties.items()))
        lines.append("set_tests_properties(%s PROPERTIES %s)" % (quoted(name), settings))
    return lines


def main():
    tests_json, out_dir = sys.argv[1:3]
    with open(tests_json, encoding="utf-8") as file:
        tests = json.load(file)["tests"]
    lines = twins(tests)
    if not lines:
        sys.exit("no test labelled wine in " + tests_json)
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "CTestTestfile.cmake"), "w", encoding="utf-8") as file:
        file.write("# Written by scripts/wine10_tests.py: the Wine tests again, under Debian 13's Wine.\n")
        file.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
