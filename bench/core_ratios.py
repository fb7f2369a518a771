#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The ratios the core's timings are judged by, from bench_core's JSON output.

    bench_core --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out=core.json
    bench/core_ratios.py core.json
"""
import json
import sys

runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {run["run_name"]: run["real_time"] for run in runs if run.get("aggregate_name", "median") == "median"}

texts = [" 64.75", "205", "15.5", "-327.68"]
values = ["64.75", "25.49", "-327.68", "7"]
for i, text in enumerate(texts):
    print(f"ReadNumber / from_chars  {text!r:11} {median[f'BM_ReadNumber/{i}'] / median[f'BM_FromChars/{i}']:6.2f}")
for i, value in enumerate(values):
    print(f"NumberText / to_chars    {value:11} {median[f'BM_NumberText/{i}'] / median[f'BM_ToChars/{i}']:6.2f}")
print(f"Command1_Click / its twelve reads and six writes  "
      f"{median['BM_Command1_Click'] / median['BM_Command1_SumOfParts']:6.2f}")
print(f"Command7_Click, six diameters: {median['BM_Command7_Click']:.0f} ns")
print(f"ReadNumber 10 MB / 1 MB  "
      f"{median['BM_ReadNumber_Long/10485760'] / median['BM_ReadNumber_Long/1048576']:6.2f}")
