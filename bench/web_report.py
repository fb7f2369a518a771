#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The browser benchmark's tables, from what web_paint.js wrote to DIR.

    web_report.py DIR SITE

Prints, against the goals: the bytes of a first visit in each view, with the
responses of the first round's visit at ratios 1 and 2 file by file; the time
until the window is on screen, page and floor, with the median [quartiles] of
the paired ratios; and, on the desktop at ratio 1, when a field took keys and
when the buttons computed, counted from the window's first paint.
"""
import json
import os
import statistics
import sys

# Its neighbour, read where it lies, with nothing written beside it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paired_ratios import load, quartiles  # noqa: E402

VIEWS = [
    ("desktop", "desktop, ratio 1, no throttling"),
    ("desktop-ratio2", "desktop, ratio 2, no throttling"),
    ("desktop-9mbit", "desktop, ratio 1, 9 Mbit/s, 40 ms"),
    ("desktop-1.6mbit", "desktop, ratio 1, 1.6 Mbit/s, 150 ms"),
    ("phone", "phone 390x844 at ratio 3, CPU x4, no network throttling"),
    ("phone-1.6mbit", "phone, CPU x4, 1.6 Mbit/s, 150 ms"),
]
BYTE_BUDGETS = {"desktop": 64_000, "desktop-ratio2": 96_000}
PAINT_GOAL = 1.05
PHONE_GOAL_MS = 1000
COMPUTE_GOAL_MS = 50
WHO = {"page": "page", "manifest": "browser, for the manifest", "worker": "service worker"}



def spread(values):
    low, high = quartiles(values)
    return f"{statistics.median(values):8.1f} [{low:.1f} {high:.1f}]"


def verdict(met):
    return "met" if met else "MISSED"


def files(directory, view):
    rounds = {}
    with open(f"{directory}/{view}-page.files") as f:
        for line in f:
            round_, url, status, size, asker = line.split()
            rounds.setdefault(int(round_), []).append((url, int(status), int(size), asker))
    return rounds


def main():
    directory, site = sys.argv[1], sys.argv[2]
    # What the browser fetches for the manifest asks as the page does; the
    # manifest names it.
    with open(f"{site}/tyrecalc.webmanifest") as f:
        icons = {"/" + icon["src"].lstrip("./") for icon in json.load(f).get("icons", [])}
    views = [(view, title) for view, title in VIEWS if os.path.exists(f"{directory}/{view}-page.runs")]
    runs = {(view, name): load(f"{directory}/{view}-{name}.runs") for view, _ in views for name in ("page", "floor")}
    count = len(runs[(views[0][0], "page")])
    print(f"{count} rounds, a first visit of each site in each view, each in a fresh browser and profile")

    print("\nEverything a first visit fetches, as sent (bytes, headers included; lowest and highest of the rounds)")
    print(f"  {'view':58} {'page':>17} {'floor':>17}  budget")
    for view, title in views:
        row = []
        for name in ("page", "floor"):
            sizes = [r["bytes"] for r in runs[(view, name)].values()]
            row.append(f"{min(sizes):8.0f} {max(sizes):8.0f}")
        budget = BYTE_BUDGETS.get(view)
        page_max = max(r["bytes"] for r in runs[(view, "page")].values())
        goal = f"  {budget}: {verdict(page_max <= budget)}" if budget else ""
        print(f"  {title:58} {row[0]} {row[1]}{goal}")

    for view in (v for v in BYTE_BUDGETS if (v, "page") in runs):
        first = files(directory, view)[min(files(directory, view))]
        print(f"\nThe page's first visit, {dict(VIEWS)[view]}, response by response (round 1)")
        totals = {}
        for url, status, size, asker in first:
            who = WHO["manifest"] if asker == "page" and url in icons else WHO.get(asker, asker)
            totals[who] = totals.get(who, 0) + size
            print(f"  {url:32} {status} {size:7}  {who}")
        for who, size in totals.items():
            print(f"  {'all asked by the ' + who:46} {size:7}")
        print(f"  {'in all':46} {sum(totals.values()):7}")

    print("\nThe window on screen, ms from the start of navigation: the last first paint of the window's picture and")
    print("its elements with text (median [quartiles]); the paired ratio page/floor, median [quartiles]")
    for view, title in views:
        page = runs[(view, "page")]
        floor = runs[(view, "floor")]
        common = sorted(set(page) & set(floor))
        ratios = [page[i]["paint"] / floor[i]["paint"] for i in common]
        low, high = quartiles(ratios)
        goal = ""
        if view == "desktop":
            goal = f"  goal within {PAINT_GOAL}: {verdict(statistics.median(ratios) <= PAINT_GOAL)}"
        elif view == "phone-1.6mbit":
            met = statistics.median(r["paint"] for r in page.values()) <= PHONE_GOAL_MS
            goal = f"  goal {PHONE_GOAL_MS} ms: {verdict(met)}"
        print(f"  {title}")
        print(f"    page  {spread([r['paint'] for r in page.values()])}"
              f"   floor {spread([r['paint'] for r in floor.values()])}"
              f"   page/floor {statistics.median(ratios):.3f} [{low:.3f} {high:.3f}]{goal}")
        for name, sample in (("page", page), ("floor", floor)):
            arrived = []
            for key, what in (("fcp", "first contentful paint"), ("font", "bold face arrived"),
                              ("regular", "regular face arrived"), ("picture", "picture arrived"),
                              ("wasm", ".wasm arrived")):
                values = [r[key] for r in sample.values() if r.get(key, -1) >= 0]
                if values:
                    arrived.append(f"{what} {statistics.median(values):.1f}"
                                   + (f" ({len(values)} of {len(sample)})" if len(values) < len(sample) else ""))
            with open(f"{directory}/{view}-{name}.last") as f:
                last = [line.split()[1] for line in f]
            common_last = max(set(last), key=last.count)
            arrived.append(f"last painted {common_last} ({last.count(common_last)} of {len(last)})")
            print(f"    {name:5} {'; '.join(arrived)}")

    print("\nUnder a throttled network, each request as the browser saw it: ms sent and finished from the first")
    print("(medians of the rounds), in the order the median request finished")
    for view, title in views:
        for name in ("page", "floor"):
            path = f"{directory}/{view}-{name}.network"
            if not os.path.exists(path):
                continue
            times = {}
            with open(path) as f:
                for line in f:
                    _, url, sent, finished = line.split()
                    times.setdefault(url, []).append((float(sent), float(finished)))
            rows = sorted((statistics.median(t[1] for t in ts), statistics.median(t[0] for t in ts), url)
                          for url, ts in times.items())
            print(f"  {title}, {name}")
            for finished, sent, url in rows:
                print(f"    {url:32} {sent:7.1f} {finished:7.1f}")

    if ("desktop", "page") not in runs:
        return
    page = runs[("desktop", "page")].values()
    print("\nThe desktop at ratio 1, from the window's first paint (ms, median [quartiles]); \"205\" typed into Text1")
    print("as soon as the paint was seen was in the field in every round")
    print(f"  the first key in Text1            {spread([r['keys'] for r in page])}")
    print(f"  the core's model written          {spread([r['ready'] for r in page])}  (below 0: before the paint)")
    print(f"  the press of compute diam arrived {spread([r['pressed'] for r in page])}"
          "  (the typical sizes typed first)")
    compute = [r["compute"] for r in page]
    print(f"  Label4 showed 64.75               {spread(compute)}"
          f"  goal {COMPUTE_GOAL_MS} ms: {verdict(statistics.median(compute) <= COMPUTE_GOAL_MS)}")


if __name__ == "__main__":
    main()
