#!/usr/bin/env python3
"""Times the quick folder backup of ksv_expl ("Files To Zip" on a folder of 20,000 files, run from
end to end on the simulated platform) against `ksvtool zip add` of the same folder with the same
options, and writes the medians as a Markdown table.

usage: run_bench.py [--bin DIR] [--files N] [--repeat N] [--level L] [--work DIR] [--out FILE]

The corpus is made once, seeded: N small text-like files (a few hundred bytes to tens of kB) in
200 folders. ksv_expl runs unattended: it presses "Zip" by itself, builds the archive in its work
folder, copies it to the target and quits (settings, histories and log written). Runs of both
tools are interleaved, alternating which goes first, with the disk synced before each; the median
of N runs is kept. Only the standard library and the two programs are needed.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "bench", "zip"))
import make_corpus  # noqa: E402  (the zip benchmark's text generator)


def remove(path):
    if os.path.isdir(path):
        shutil.rmtree(path)
    elif os.path.exists(path):
        os.remove(path)


def make_folder(dest, files):
    rng = random.Random(20261213)
    for i in range(files):
        folder = os.path.join(dest, "d%03d" % (i % 200))
        os.makedirs(folder, exist_ok=True)
        size = min(int(rng.lognormvariate(7.0, 1.0)) + 32, 100000)
        with open(os.path.join(folder, "file%05d.txt" % i), "wb") as f:
            f.write(make_corpus.text(rng, size))


def time_ksvtool(ksvtool, level, drive_c, archive, env):
    remove(archive)
    os.sync()  # the previous run's writes are not charged to this one
    start = time.perf_counter()
    subprocess.run([ksvtool, "zip", "add", "--level", str(level), "--recurse", "--dir-names", "--hidden", archive,
                    "C:\\corpus\\*.*"], cwd=drive_c, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def time_quick_backup(ksv_expl, env, home, target):
    remove(os.path.join(home, "Sas_Zip"))
    remove(os.path.dirname(target))
    os.makedirs(os.path.dirname(target))
    os.sync()
    start = time.perf_counter()
    subprocess.run([ksv_expl, "-#C:\\corpus"], env=env, cwd=home, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    total = time.perf_counter() - start
    if not os.path.exists(target):
        sys.exit("ksv_expl made no archive; see %s" % os.path.join(home, "kestrave.log"))
    return total


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--work", default="/tmp/ksv-quickbackup-bench")
    parser.add_argument("--out", default="/tmp/ksv-results-quickbackup.md")
    args = parser.parse_args()

    ksv_expl = os.path.join(os.path.abspath(args.bin), "ksv_expl")
    ksvtool = os.path.join(os.path.abspath(args.bin), "ksvtool")
    for program in (ksv_expl, ksvtool):
        if not os.access(program, os.X_OK):
            sys.exit("not found: " + program)

    work = os.path.abspath(args.work)
    drive_c = os.path.join(work, "c")
    drive_e = os.path.join(work, "e")
    home = os.path.join(work, "home")
    corpus = os.path.join(drive_c, "corpus")
    if not os.path.isdir(corpus):
        make_folder(corpus, args.files)
    for d in (drive_e, home):
        os.makedirs(d, exist_ok=True)
    drives = os.path.join(work, "drives.ini")
    with open(drives, "w") as f:
        f.write("[C]\nroot=%s\ntype=fixed\n[E]\nroot=%s\ntype=fixed\n[H]\nroot=%s\ntype=fixed\n" % (drive_c, drive_e, home))
    # The remembered options of the quick backup and its target.
    with open(os.path.join(home, "KSV_EXPL.INI"), "w") as f:
        f.write("[explo]\nlevel=%d\nsfx=0\nsubdir=1\nstorepath=1\npass=0\nupdate=0\ndate=0\neject=0\nclose=0\n"
                "[HistoryShelDir]\nn0=E:\\Out\nlast=E:\\Out\n" % args.level)
    env = dict(os.environ, KESTRAVE_PLATFORM="simulated", KESTRAVE_DRIVES=drives, KESTRAVE_HOME=home,
               KESTRAVE_UNATTENDED="1", QT_QPA_PLATFORM="offscreen", KESTRAVE_NOW="2026-03-07T14:03:05")
    target = os.path.join(drive_e, "Out", "corpus.Zip")
    tool_archive = os.path.join(drive_e, "tool.zip")

    load = "%.2f %.2f %.2f" % os.getloadavg()
    tool, quick = [], []
    for i in range(args.repeat):
        if i % 2 == 0:
            tool.append(time_ksvtool(ksvtool, args.level, drive_c, tool_archive, env))
        quick.append(time_quick_backup(ksv_expl, env, home, target))
        if i % 2 == 1:
            tool.append(time_ksvtool(ksvtool, args.level, drive_c, tool_archive, env))
    mt, mq = statistics.median(tool), statistics.median(quick)
    corpus_bytes = sum(os.path.getsize(os.path.join(dp, n)) for dp, _, ns in os.walk(corpus) for n in ns)
    corpus_files = sum(len(ns) for _, _, ns in os.walk(corpus))

    lines = [
        "# Quick backup benchmark: `ksv_expl -#FOLDER` against `ksvtool zip add`",
        "",
        "Corpus: %d files in 200 folders, %.1f MB; level %d; median of %d runs interleaved, alternating"
        % (corpus_files, corpus_bytes / 1e6, args.level, args.repeat),
        "which goes first, with the disk synced before each; both on the same simulated drive table.",
        "Load average at start: %s; %d processors." % (load, os.cpu_count() or 0),
        "",
        "| Run | Median (s) | Against ksvtool |",
        "|---|---:|---:|",
        "| `ksvtool zip add` | %.3f | 1.00 |" % mt,
        "| `ksv_expl -#C:\\corpus`, whole process | %.3f | %.2f |" % (mq, mq / mt),
        "",
        "The quick backup builds the archive in the work folder, copies it to the target, probes each",
        "file for use by another program, lists it in the window and writes settings, histories and log;",
        "the goal is at most 1.10 times ksvtool: %s." % ("met" if mq <= 1.10 * mt else "NOT met"),
        "",
        "Runs (s): ksvtool %s; ksv_expl %s."
        % (", ".join("%.3f" % v for v in tool), ", ".join("%.3f" % v for v in quick)),
        "",
    ]
    with open(args.out, "w") as f:
        f.write("\n".join(lines))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
