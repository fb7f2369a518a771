#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Medians of benchmark runs, and the median and quartiles of the ratios of the
first program's runs to each other program's runs of the same round.

    paired_ratios.py DIR NAME... < ROWS

DIR/NAME.runs holds one line a run of "key=value" fields, with a round=N field
that pairs runs; each line of ROWS is "key title".
"""
import statistics
import sys


def load(path):
    runs = {}
    with open(path) as f:
        for line in f:
            fields = dict(field.split("=", 1) for field in line.split())
            runs[int(fields.pop("round"))] = {k: float(v) for k, v in fields.items()}
    return runs


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def main():
    directory, names = sys.argv[1], sys.argv[2:]
    rows = [line.split(None, 1) for line in sys.stdin if line.strip()]
    runs = {name: load(f"{directory}/{name}.runs") for name in names}
    subject, floors = names[0], names[1:]
    print(f"{len(runs[subject])} rounds; medians, then the median [quartiles] of the paired ratios {subject}/floor")
    for key, title in rows:
        print(f"\n{title.strip()}")
        for name in names:
            print(f"  {name:16} {statistics.median(r[key] for r in runs[name].values()):10.2f}")
        for floor in floors:
            common = sorted(set(runs[subject]) & set(runs[floor]))
            ratios = [runs[subject][i][key] / runs[floor][i][key] for i in common]
            low, high = quartiles(ratios)
            print(f"  {subject}/{floor:16} {statistics.median(ratios):6.3f} [{low:.3f} {high:.3f}]")


if __name__ == "__main__":
    main()
