#!/usr/bin/env python3
"""Idle cost of the resident scheduler: memory and CPU of `ksv_run` while it waits.

Starts ksv_run on the simulated platform with a scheduler list of N entries that fall due later
(tomorrow and on the first of next month), lets it settle, then samples for DURATION seconds:
resident and proportional memory (VmRSS, VmHWM, Pss from smaps_rollup) and the CPU time it used
(utime + stime from /proc/PID/stat), plus the number of voluntary context switches (a wake-up
count). With --display it runs on that X display (a tray icon when a tray runs there, else its
window), with --headless without any display (no window at all), else on Qt's offscreen platform.

  python3 bench/scheduler/idle_cost.py --bin build/bin --entries 50 --duration 300 [--display :15 | --headless]
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def read_status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        parts = f.read().rsplit(")", 1)[1].split()
    ticks = int(parts[11]) + int(parts[12])  # utime, stime
    return ticks / os.sysconf("SC_CLK_TCK")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--entries", type=int, default=50)
    ap.add_argument("--duration", type=int, default=300)
    ap.add_argument("--settle", type=int, default=20)
    ap.add_argument("--display")
    ap.add_argument("--headless", action="store_true")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="ksv-idle-")
    try:
        home = os.path.join(work, "c", "Kestrave")
        os.makedirs(home)
        os.makedirs(os.path.join(work, "run"), mode=0o700)
        with open(os.path.join(work, "drives.ini"), "w") as f:
            f.write(f"[C]\nroot={work}/c\n")
        lines = ["[general]", "automate=1", "[RunServiceKsv]"]
        for i in range(args.entries):
            day = "T J= LMMJVSD " if i % 2 == 0 else "M J= 01 mois "
            lines.append(f"n{i}=A {day}P {(i % 24):02d}:{(i * 7) % 60:02d}" + " " * 13 + f"NN C:\\Ksv\\q{i}.ksv")
        with open(os.path.join(home, "kestrave.ini"), "w") as f:
            f.write("\r\n".join(lines) + "\r\n")

        env = dict(os.environ)
        env.update({
            "KESTRAVE_PLATFORM": "simulated",
            "KESTRAVE_DRIVES": os.path.join(work, "drives.ini"),
            "KESTRAVE_HOME": home,
            "XDG_RUNTIME_DIR": os.path.join(work, "run"),
            "XDG_CONFIG_HOME": os.path.join(work, "config"),
        })
        env.pop("KESTRAVE_NOW", None)
        if args.display:
            env["DISPLAY"] = args.display
            env.pop("QT_QPA_PLATFORM", None)
        elif args.headless:
            for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
                env.pop(name, None)
        else:
            env["QT_QPA_PLATFORM"] = "offscreen"
        proc = subprocess.Popen([os.path.join(args.bin, "ksv_run")], env=env)
        time.sleep(args.settle)
        if proc.poll() is not None:
            sys.exit(f"ksv_run ended early with {proc.returncode}")
        cpu0 = cpu_seconds(proc.pid)
        switches0 = int(read_status(proc.pid)["voluntary_ctxt_switches"])
        time.sleep(args.duration)
        if proc.poll() is not None:
            sys.exit(f"ksv_run ended while sampled, with {proc.returncode}")
        cpu1 = cpu_seconds(proc.pid)
        status = read_status(proc.pid)
        switches1 = int(status["voluntary_ctxt_switches"])
        pss = pss_kib(proc.pid)
        proc.send_signal(signal.SIGTERM)
        proc.wait(10)

        shown = args.display or ("none" if args.headless else "offscreen")
        print(f"entries: {args.entries}; display: {shown}; "
              f"settle {args.settle} s, sampled {args.duration} s")
        print(f"VmRSS: {status['VmRSS']}; VmHWM: {status['VmHWM']}; Pss: {pss} kB")
        print(f"CPU while idle: {cpu1 - cpu0:.3f} s in {args.duration} s "
              f"({100 * (cpu1 - cpu0) / args.duration:.4f} %)")
        print(f"voluntary wake-ups while idle: {switches1 - switches0}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
