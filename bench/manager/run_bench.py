#!/usr/bin/env python3
"""Times the archive manager of ksv_expl with farm-bench and writes the medians as Markdown.

usage: run_bench.py [--bin DIR] [--scale S] [--runs N] [--work DIR] [--out FILE]

1. Opening: an archive of 100,000 entries (made here with Python's zipfile, seeded and with fixed
   dates) opened in the window (offscreen) by `bench_manager open`, until its grid is filled and
   painted; farm-bench times the whole process and its peak memory, the program prints the time
   from its start to the first painted grid and then times five header clicks (re-sort until
   painted).
2. Test and Extract of the benchmark corpus (bench/zip/make_corpus.py, the one the runner's
   benchmark backs up) archived by ksvtool at level 6, through the manager's operations
   (`bench_manager test|extract`), against `unzip -t` and `unzip` of the same archive; A and B
   run in turn and the ratio is taken pair by pair. Both extractions go to a new folder.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def big_archive(path, entries):
    if os.path.exists(path):
        return
    rng = random.Random(20261213)
    kinds = ["txt", "doc", "pdf", "xls", "c", "h", "png"]
    with zipfile.ZipFile(path + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=1) as z:
        for i in range(entries):
            name = "docs/d%03d/sub%02d/file%06d.%s" % (i % 500, i % 37, i, rng.choice(kinds))
            info = zipfile.ZipInfo(name, date_time=(2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, ("line %d of the report\n" % i) * rng.randrange(1, 60))
    os.replace(path + ".part", path)


def farm_bench(command, vs=None, runs=5, env=None, timeout=600):
    cmd = ["farm-bench", "-n", str(runs), "--timeout", str(timeout)]
    if vs:
        cmd += ["--vs", vs]
    cmd += ["--"] + command
    out = subprocess.run(cmd, env=env, check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        m = re.match(r"^(A|B|A/B) (user|sys|cpu|wall|peak)(?: s| MiB)?\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)", line)
        if m:
            figures[m.group(1) + " " + m.group(2)] = float(m.group(4))  # the median
    return figures, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--entries", type=int, default=100000)
    parser.add_argument("--work", default="/tmp/ksv-manager-bench")
    parser.add_argument("--out", default="/tmp/ksv-results-manager.md")
    args = parser.parse_args()

    bench = os.path.join(os.path.abspath(args.bin), "bench_manager")
    ksvtool = os.path.join(os.path.abspath(args.bin), "ksvtool")
    for program in (bench, ksvtool):
        if not os.access(program, os.X_OK):
            sys.exit("not built: " + program)
    work = os.path.abspath(args.work)
    os.makedirs(os.path.join(work, "home"), exist_ok=True)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", KESTRAVE_UNATTENDED="1",
               KESTRAVE_HOME=os.path.join(work, "home"))
    env.pop("KESTRAVE_PLATFORM", None)
    load = "load average at start: %.2f %.2f %.2f" % os.getloadavg()
    lines = []

    # 1. Opening a large archive.
    big = os.path.join(work, "big-%d.zip" % args.entries)
    big_archive(big, args.entries)
    log = os.path.join(work, "open.log")
    if os.path.exists(log):
        os.remove(log)
    figures, _ = farm_bench(["sh", "-c", "exec %s open %s >>%s 2>&1" % (bench, big, log)], runs=args.runs, env=env)
    painted, sorts = [], {}
    with open(log) as f:
        for line in f:
            m = re.match(r"open: \d+ entries filled and painted (\d+) ms after the start \(processor (\d+) ms\)", line)
            if m:
                painted.append((int(m.group(1)), int(m.group(2))))
            m = re.match(r"sort: column (\d) sorted and painted in (\d+) ms \(processor (\d+) ms\)", line)
            if m:
                sorts.setdefault(int(m.group(1)), []).append((int(m.group(2)), int(m.group(3))))
    names = ["Files", "Date", "%", "After", "Before", "Path", "Type"]
    lines.append("### Opening %d entries and sorting them\n" % args.entries)
    lines.append("Measured by `bench/manager/run_bench.py --runs %d` (farm-bench, offscreen); %s.\n"
                 % (args.runs, load))
    lines.append("| Step | Wall (median) | Processor (median) | Bar |")
    lines.append("|---|---|---|---|")
    lines.append("| whole process: start, open, fill, paint, five re-sorts, quit | %.0f ms | %.0f ms | |"
                 % (figures["A wall"] * 1000, figures["A cpu"] * 1000))
    lines.append("| from the start to the grid filled and painted | %d ms | %d ms | 1 s |"
                 % (statistics.median(p[0] for p in painted), statistics.median(p[1] for p in painted)))
    for column, samples in sorts.items():
        lines.append("| header click on \"%s\": re-sorted and painted | %d ms | %d ms | 0.3 s |"
                     % (names[column], statistics.median(s[0] for s in samples),
                        statistics.median(s[1] for s in samples)))
    lines.append("| peak memory | %.0f MiB | | 250 MB |" % figures["A peak"])
    lines.append("")

    # 2. Test and Extract of the corpus against unzip.
    corpus = os.path.join(work, "corpus-%g" % args.scale)
    if not os.path.isdir(corpus):
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "zip", "make_corpus.py"), corpus,
                        "--scale", str(args.scale)], check=True)
    archive = os.path.join(work, "corpus-%g.zip" % args.scale)
    if not os.path.exists(archive):
        subprocess.run([ksvtool, "zip", "add", "--level", "6", "--recurse", "--dir-names", archive,
                        os.path.basename(corpus) + "/*.*"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    size = os.path.getsize(archive)
    test, _ = farm_bench([bench, "test", archive], vs="unzip -tqq %s" % archive, runs=args.runs, env=env)
    a_out, b_out = os.path.join(work, "out-manager"), os.path.join(work, "out-unzip")
    extract, _ = farm_bench(["sh", "-c", "rm -rf %s && exec %s extract %s %s" % (a_out, bench, archive, a_out)],
                            vs="sh -c 'rm -rf %s && exec unzip -qq %s -d %s'" % (b_out, archive, b_out),
                            runs=args.runs, env=env)
    lines.append("### Test and Extract of the corpus archive against unzip\n")
    lines.append("Corpus `bench/zip/make_corpus.py --scale %g` archived by ksvtool at level 6: %.1f MB. "
                 "Medians of %d runs, A and B in turn; %s.\n" % (args.scale, size / 1e6, args.runs, load))
    lines.append("| Operation | manager (wall / processor) | unzip (wall / processor) | ratio wall (pairs) | peak memory manager / unzip |")
    lines.append("|---|---|---|---|---|")
    for label, f in (("Test (`unzip -t`)", test), ("Extract to a new folder (`unzip`)", extract)):
        lines.append("| %s | %.0f / %.0f ms | %.0f / %.0f ms | %.2f× | %.0f / %.0f MiB |"
                     % (label, f["A wall"] * 1000, f["A cpu"] * 1000, f["B wall"] * 1000, f["B cpu"] * 1000,
                        f["A/B wall"], f["A peak"], f["B peak"]))
    lines.append("")
    text = "\n".join(lines)
    with open(args.out, "w") as f:
        f.write(text + "\n")
    print(text)


if __name__ == "__main__":
    main()
