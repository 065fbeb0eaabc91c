#!/usr/bin/env python3
"""Prints the reader benchmark as one table: each case's median against its
baseline from the same run, with the ratio and its target, and beside it the
ratio of the line rules alone (the reader before the encodings were told
apart) with the change between the two."""
import json
import sys

TARGETS = {"typical_4MB": 0.5, "one_64MB_line": 0.9, "cr_only_4MB": 0.9}


def main(path):
    with open(path) as f:
        report = json.load(f)
    medians = {}
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "median":
            medians[run["run_name"]] = run["real_time"]
    print(f"{'case':<16} {'reader ms':>10} {'limit ms':>10} {'ratio':>7} {'target':>7}        "
          f"{'lines ms':>9} {'ratio':>7} {'change':>7}")
    for case, target in TARGETS.items():
        reader = medians.get(f"reader/{case}")
        limit = medians.get(f"limit/{case}")
        lines = medians.get(f"lines/{case}")
        if reader is None or limit is None:
            continue
        ratio = limit / reader
        verdict = "holds" if ratio >= target else "missed"
        row = f"{case:<16} {reader:>10.2f} {limit:>10.2f} {ratio:>7.2f} {target:>7.2f}  {verdict:<6}"
        if lines is not None:
            lines_ratio = limit / lines
            row += f" {lines:>9.2f} {lines_ratio:>7.2f} {(ratio / lines_ratio - 1) * 100:>+6.1f}%"
        print(row)
    context = report.get("context", {})
    print(f"\n{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '')}")


if __name__ == "__main__":
    main(sys.argv[1])
