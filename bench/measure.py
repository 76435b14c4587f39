#!/usr/bin/env python3
"""Runs the benchmarks of bench/ and reports their figures beside those of a bare WebKitGTK
window. bench/run builds the programs and calls this on a private X display; see
bench/README.md for what each figure means."""

import argparse
import datetime
import json
import math
import os
import platform
import select
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

SCRIPT_KEY = "/assets/index-D1oxfW9g.js"
STYLESHEET_KEY = "/assets/index-BH4ujeMQ.css"
# The page as it was first delivered: (plain bytes, Brotli bytes).
ORIGINAL_SIZES = {SCRIPT_KEY: (353_722, 104_318), STYLESHEET_KEY: (25_761, 4_733)}

STARTUP_RATIO_TARGET = 1.05
PSS_RATIO_TARGET = 1.00
SCRIPT_PLAIN_TARGET = 30_000
INVOKE_P50_TARGET_MS = 1.0
KEYSTROKE_TARGET_MS = 2.0

READY_TIMEOUT_S = 120
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


# ---- statistics ---------------------------------------------------------------------------


def percentile(values, p):
    """Nearest-rank percentile: the smallest sample with at least p% of the samples at or
    below it."""
    ordered = sorted(values)
    rank = max(1, math.ceil(p / 100 * len(ordered)))
    return ordered[rank - 1]


def median(values):
    return statistics.median(values)


# ---- processes ----------------------------------------------------------------------------


def read_stat(pid):
    """(parent pid, state, CPU ms, start time) of a process, from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as stat:
        text = stat.read()
    fields = text[text.rindex(")") + 2 :].split()
    cpu_ticks = int(fields[11]) + int(fields[12])
    return int(fields[1]), fields[0], cpu_ticks * 1000 / CLOCK_TICKS, int(fields[19])


def process_tree(root):
    """The process and every descendant alive now, as {pid: start time}."""
    children = {}
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            parent, _, _, started = read_stat(int(entry.name))
        except (OSError, ValueError):
            continue
        children.setdefault(parent, []).append((int(entry.name), started))
    tree = {}
    try:
        tree[root] = read_stat(root)[3]
    except OSError:
        return tree
    waiting = [root]
    while waiting:
        for child, started in children.get(waiting.pop(), []):
            tree[child] = started
            waiting.append(child)
    return tree


def alive(pid, started):
    try:
        _, state, _, now_started = read_stat(pid)
    except (OSError, ValueError):
        return False
    return now_started == started and state != "Z"


def command_name(pid):
    with open(f"/proc/{pid}/comm") as comm:
        return comm.read().strip()


def memory_of(pid):
    """Pss, private (clean + dirty) and Rss of one process in KiB, from smaps_rollup."""
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return {
        "pss": fields["Pss"],
        "private": fields["Private_Clean"] + fields["Private_Dirty"],
        "rss": fields["Rss"],
    }


PROCESS_KINDS = (("ui", "UI (the program)"), ("web", "web process"), ("network", "network process"))


def process_kind(name):
    if name.startswith("WebKitWebProces"):
        return "web"
    if name.startswith("WebKitNetworkPr"):
        return "network"
    return "ui"


class Launch:
    """One cold run of a program: a fresh HOME and XDG folders (no web data or cache from an
    earlier run), standard output read for its "ready" line. Only the graphics driver's
    shader cache is shared between runs, as it is between the programs of a desktop."""

    def __init__(self, argv, shader_cache):
        self.home = tempfile.mkdtemp(prefix="zirfo-bench-")
        env = dict(os.environ, HOME=self.home, MESA_SHADER_CACHE_DIR=shader_cache)
        for name in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"):
            env[name] = os.path.join(self.home, name)
            os.makedirs(env[name])
        self.stderr = open(os.path.join(self.home, "stderr"), "w+b")
        self.started_wall = time.time()
        self.started = time.monotonic()
        self.process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=self.stderr, env=env)
        self.tree = {}

    def wait_ready(self):
        """Waits for "ready <JSON>"; gives (seconds since start, the JSON as a dict)."""
        pending = b""
        deadline = self.started + READY_TIMEOUT_S
        fd = self.process.stdout.fileno()
        while b"\n" not in pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(f"no ready line within {READY_TIMEOUT_S} s{self.stderr_tail()}")
            chunk = os.read(fd, 4096)
            if not chunk:
                raise RuntimeError(f"the program ended before it was ready{self.stderr_tail()}")
            pending += chunk
        elapsed = time.monotonic() - self.started
        line = pending.split(b"\n", 1)[0].decode()
        if not line.startswith("ready "):
            raise RuntimeError(f"unexpected output: {line}")
        self.tree = process_tree(self.process.pid)
        return elapsed, json.loads(line[len("ready ") :])

    def cpu_ms(self):
        """CPU time used so far by the program and its web engine processes, by kind."""
        per_kind = {}
        for pid in self.tree:
            try:
                kind = process_kind(command_name(pid))
                per_kind[kind] = per_kind.get(kind, 0.0) + read_stat(pid)[2]
            except OSError:
                pass
        return per_kind

    def memory(self):
        """Sum and per-kind memory over the program and its web engine processes."""
        per_kind = {}
        for pid in process_tree(self.process.pid):
            try:
                figures = memory_of(pid)
                kind = process_kind(command_name(pid))
            except OSError:
                continue
            into = per_kind.setdefault(kind, {"pss": 0, "private": 0, "rss": 0})
            for key, value in figures.items():
                into[key] += value
        total = {key: sum(kind[key] for kind in per_kind.values()) for key in ("pss", "private", "rss")}
        return total, per_kind

    def stderr_tail(self):
        self.stderr.seek(0)
        text = self.stderr.read().decode(errors="replace").strip()
        return f"; its standard error ends:\n{text[-2000:]}" if text else ""

    def stop(self):
        """Ends the program and waits until its web engine processes are gone as well, so that
        the next run starts on a machine without them."""
        tree = self.tree or process_tree(self.process.pid)
        self.process.terminate()
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        deadline = time.monotonic() + 15
        for pid, started in tree.items():
            while alive(pid, started):
                if time.monotonic() > deadline:
                    os.kill(pid, signal.SIGKILL)
                time.sleep(0.05)
        self.process.stdout.close()
        self.stderr.close()
        shutil.rmtree(self.home, ignore_errors=True)


# ---- the benchmarks -----------------------------------------------------------------------


def alternating(programs, rounds):
    """Both programs once per round, the order swapped every round, so that a change in the
    machine's load falls on both alike."""
    for index in range(rounds):
        yield from (programs if index % 2 == 0 else programs[::-1])


def measure_startup(programs, runs, warmups, shader_cache):
    samples = {name: [] for name in programs}
    for round_index, name in enumerate(alternating(list(programs), runs + warmups)):
        launch = Launch(programs[name], shader_cache)
        try:
            elapsed, timings = launch.wait_ready()
            cpu_by_kind = launch.cpu_ms()
        finally:
            launch.stop()
        if round_index // len(programs) < warmups:
            continue
        navigation_start = timings["timeOrigin"] - launch.started_wall * 1000
        cpu = sum(cpu_by_kind.values())
        # The host's probe tells when it had the page's message; it prints its line only once the
        # first frame that shows the page is drawn.
        ready = timings["received"] - launch.started_wall * 1000 if "received" in timings else elapsed * 1000
        sample = {"ready": ready, "cpu": cpu, "navigation_start": navigation_start}
        sample.update({f"cpu_{kind}": value for kind, value in cpu_by_kind.items()})
        for key in ("responseEnd", "domContentLoaded", "mounted", "painted", "reported", "loaded"):
            if timings.get(key) is not None:
                sample[key] = navigation_start + timings[key]
        if "firstFrame" in timings:
            sample["first_frame"] = timings["firstFrame"] - launch.started_wall * 1000
        # The moment the page is there: the host's page mounted and painted (the engine's
        # first contentful paint comes with the mount), the baseline's page loaded.
        sample["shown"] = max(sample["mounted"], sample["painted"]) if "mounted" in sample else sample["loaded"]
        samples[name].append(sample)
        print(f"  start-up {name}: shown at {sample['shown']:.0f} ms, told at {ready:.0f} ms, "
              f"{cpu:.0f} ms CPU", flush=True)
    return samples


def measure_memory(programs, runs, settle_s, shader_cache):
    samples = {name: [] for name in programs}
    for name in alternating(list(programs), runs):
        launch = Launch(programs[name], shader_cache)
        try:
            launch.wait_ready()
            time.sleep(settle_s)
            total, per_kind = launch.memory()
        finally:
            launch.stop()
        samples[name].append({"total": total, "per_kind": per_kind})
        print(f"  memory {name}: Pss {total['pss'] / 1024:.1f} MiB, private {total['private'] / 1024:.1f} MiB",
              flush=True)
    return samples


def measure_assets(build_dir, repetitions):
    output = subprocess.run(
        [os.path.join(build_dir, "bench", "bench_assets"), "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True).stdout
    assets = {}
    for result in json.loads(output)["benchmarks"]:
        if result.get("aggregate_name") != "median":
            continue
        key = result["run_name"][len("handle_request"):]
        assets[key] = {
            "plain": int(result["plain_bytes"]),
            "brotli": int(result["brotli_bytes"]),
            "cpu_us": result["cpu_time"],
            "wall_us": result["real_time"],
        }
    return assets


def measure_engine(build_dir):
    run = subprocess.run([os.path.join(build_dir, "bench", "bench_engine")], capture_output=True, text=True)
    figures = {}
    for line in run.stdout.splitlines():
        if line.startswith("BENCH "):
            _, name, data = line.split(" ", 2)
            figures[name] = json.loads(data)
    if run.returncode != 0:
        print(run.stdout[-4000:], run.stderr[-2000:])
        raise RuntimeError("the engine benchmarks failed")
    return figures


# ---- summaries ----------------------------------------------------------------------------


def summarize_startup(samples):
    summary = {}
    for name, runs in samples.items():
        keys = sorted(set().union(*(run.keys() for run in runs)))
        summary[name] = {key: median([run[key] for run in runs if key in run]) for key in keys}
        shown = [run["shown"] for run in runs]
        summary[name]["shown_p25"], summary[name]["shown_p75"] = percentile(shown, 25), percentile(shown, 75)
    # The runs alternate, so each host run has a baseline run beside it under the same load.
    pairs = zip(samples["host"], samples["baseline"])
    summary["paired_ratio"] = median([host["shown"] / baseline["shown"] for host, baseline in pairs])
    return summary


def summarize_memory(samples):
    summary = {}
    for name, runs in samples.items():
        kinds = sorted(set().union(*(run["per_kind"].keys() for run in runs)))
        summary[name] = {
            "total": {key: median([run["total"][key] for run in runs]) for key in ("pss", "private", "rss")},
            "per_kind": {kind: median([run["per_kind"].get(kind, {"pss": 0})["pss"] for run in runs])
                         for kind in kinds},
        }
    return summary


def summarize_keystrokes(data):
    samples = data["samples"]
    wall = [sample["wall"] for sample in samples]
    cpu = [sample["cpu"] for sample in samples]
    end_to_end = [sample["down"] + sample["wall"] - sent for sample, sent in zip(samples, data["sent"])]
    return {
        "count": len(samples),
        "wall_p50": percentile(wall, 50), "wall_p99": percentile(wall, 99),
        "cpu_p50": percentile(cpu, 50), "cpu_p99": percentile(cpu, 99),
        "sent_p50": percentile(end_to_end, 50), "sent_p99": percentile(end_to_end, 99),
    }


def summarize_invoke(data):
    summary = {}
    for channel, figures in data.items():
        if not isinstance(figures, dict) or "round_trips" not in figures:
            continue
        trips, throughput = figures["round_trips"], figures["throughput"]
        summary[channel] = {
            "count": len(trips),
            "p50": percentile(trips, 50), "p99": percentile(trips, 99),
            "throughput": throughput["calls"] / (throughput["elapsed"] / 1000),
            "in_flight": throughput["in_flight"],
            "cpu_per_call": (figures["host_cpu"] + throughput["page_cpu"]) / throughput["calls"],
        }
    return summary


# ---- report -------------------------------------------------------------------------------


def machine_description():
    cpu_model = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                cpu_model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as meminfo:
        memory_kib = int(meminfo.readline().split()[1])
    webkit = subprocess.run(["pkg-config", "--modversion", "webkit2gtk-4.1"], capture_output=True,
                            text=True).stdout.strip()
    return {
        "processors": os.cpu_count(),
        "cpu_model": cpu_model,
        "memory_gib": memory_kib / 1024 / 1024,
        "kernel": platform.release(),
        "webkit": webkit,
    }


def source_revision():
    run = subprocess.run(["git", "describe", "--always", "--dirty", "--abbrev=10"], capture_output=True, text=True,
                         cwd=os.path.dirname(os.path.abspath(__file__)))
    return run.stdout.strip() or "unknown"


def verdict(met):
    return "met" if met else "**missed**"


def ms(value):
    return f"{value:,.0f} ms" if value >= 100 else f"{value:.2f} ms" if value < 10 else f"{value:.1f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def render(results):
    machine, options = results["machine"], results["options"]
    start, memory = results["startup"], results["memory"]
    host_start, base_start = start["host"], start["baseline"]
    host_mem, base_mem = memory["host"]["total"], memory["baseline"]["total"]
    loads = results["load"]
    lines = [
        f"Measured {results['date']} on source {results['revision']}.",
        "",
        f"- Machine: {machine['processors']} processors ({machine['cpu_model']}), "
        f"{machine['memory_gib']:.1f} GiB memory, Linux {machine['kernel']}, WebKitGTK {machine['webkit']}.",
        f"- Load average (1, 5, 15 min): {' / '.join(f'{x:.1f}' for x in loads['before'])} before, "
        f"{' / '.join(f'{x:.1f}' for x in loads['after'])} after.",
        f"- Runs: {options['runs']} cold start-ups of each program ({options['warmups']} more discarded), "
        f"alternating; {options['memory_runs']} memory samples of each, {options['settle']:g} s after ready.",
        "",
        "| Figure | breltoZIRFO | Baseline or original | Ratio | Target | |",
        "|---|---:|---:|---:|---|---|",
    ]
    ratio = host_start["shown"] / base_start["shown"]
    lines.append(f"| Start-up: process start to page mounted and painted (baseline: page loaded), median "
                 f"| {ms(host_start['shown'])} | {ms(base_start['shown'])} | {ratio:.2f}x "
                 f"| ≤ {STARTUP_RATIO_TARGET:.2f}x | {verdict(ratio <= STARTUP_RATIO_TARGET)} |")
    lines.append(f"| the same, middle half of the runs (25th to 75th percentile); median of the per-round ratios "
                 f"| {ms(host_start['shown_p25'])} to {ms(host_start['shown_p75'])} "
                 f"| {ms(base_start['shown_p25'])} to {ms(base_start['shown_p75'])} | {start['paired_ratio']:.2f}x | | |")
    if "first_frame" in host_start:
        lines.append(f"| the same, until the first frame on the screen that shows the page, median "
                     f"| {ms(host_start['first_frame'])} | | | | |")
    told_ratio = host_start["ready"] / base_start["ready"]
    lines.append(f"| the same, until the program has had the page's message, median "
                 f"| {ms(host_start['ready'])} | {ms(base_start['ready'])} | {told_ratio:.2f}x | | |")
    cpu_ratio = host_start["cpu"] / base_start["cpu"]
    lines.append(f"| Start-up CPU time, all processes, median | {ms(host_start['cpu'])} | {ms(base_start['cpu'])} "
                 f"| {cpu_ratio:.2f}x | | |")
    pss_ratio = host_mem["pss"] / base_mem["pss"]
    lines.append(f"| Memory at rest: Pss summed over UI, web and network processes, median | {mib(host_mem['pss'])} "
                 f"| {mib(base_mem['pss'])} | {pss_ratio:.2f}x | ≤ {PSS_RATIO_TARGET:.2f}x "
                 f"| {verdict(pss_ratio <= PSS_RATIO_TARGET)} |")
    private_ratio = host_mem["private"] / base_mem["private"]
    lines.append(f"| Memory at rest: private (unshared) bytes, same processes, median | {mib(host_mem['private'])} "
                 f"| {mib(base_mem['private'])} | {private_ratio:.2f}x | | |")
    assets = results["assets"]
    for key, label in ((SCRIPT_KEY, "Page script"), (STYLESHEET_KEY, "Stylesheet")):
        if key not in assets:
            continue
        plain, brotli = assets[key]["plain"], assets[key]["brotli"]
        original_plain, original_brotli = ORIGINAL_SIZES[key]
        target = (f"≤ {SCRIPT_PLAIN_TARGET:,} B", verdict(plain <= SCRIPT_PLAIN_TARGET)) if key == SCRIPT_KEY else ("", "")
        lines.append(f"| {label} size, plain | {plain:,} B | {original_plain:,} B | {plain / original_plain:.3f}x "
                     f"| {target[0]} | {target[1]} |")
        lines.append(f"| {label} size, Brotli | {brotli:,} B | {original_brotli:,} B "
                     f"| {brotli / original_brotli:.3f}x | | |")
    if SCRIPT_KEY in assets:
        script = assets[SCRIPT_KEY]
        lines.append(f"| Asset handler, one request for the page script (decompression included), median CPU "
                     f"| {script['cpu_us']:.1f} µs | | | | |")
        lines.append(f"| the same, median wall time | {script['wall_us']:.1f} µs | | | | |")
    invoke = results["engine"].get("invoke_summary", {})
    for channel, label in (("scheme", "command scheme"), ("channel", "message channel")):
        figures = invoke.get(channel)
        if not figures:
            lines.append(f"| Invoke round trip over the {label} | not measured: "
                         f"{results['engine'].get('invoke_missing', 'no figures')} | | | | |")
            continue
        lines.append(f"| Invoke round trip over the {label}, p50 | {ms(figures['p50'])} | | "
                     f"| ≤ {INVOKE_P50_TARGET_MS:g} ms | {verdict(figures['p50'] <= INVOKE_P50_TARGET_MS)} |")
        lines.append(f"| Invoke round trip over the {label}, p99 | {ms(figures['p99'])} | | | | |")
        lines.append(f"| Invoke throughput over the {label}, {figures['in_flight']} calls in flight "
                     f"| {figures['throughput']:,.0f} calls/s | | | | |")
        lines.append(f"| the same, CPU time per call (host process and page thread) "
                     f"| {ms(figures['cpu_per_call'])} | | | | |")
    keys = results["engine"].get("keystroke_summary")
    if keys:
        lines.append(f"| Keystroke to Result field's new text, script CPU time in the engine, p50 "
                     f"| {ms(keys['cpu_p50'])} | | | ≤ {KEYSTROKE_TARGET_MS:g} ms "
                     f"| {verdict(keys['cpu_p50'] <= KEYSTROKE_TARGET_MS)} |")
        lines.append(f"| the same, p99 | {ms(keys['cpu_p99'])} | | | | |")
        lines.append(f"| the same, wall time in the engine, p50 / p99 "
                     f"| {ms(keys['wall_p50'])} / {ms(keys['wall_p99'])} | | | | |")
        lines.append(f"| Key event sent by GTK to Result field's new text, wall, p50 / p99 "
                     f"| {ms(keys['sent_p50'])} / {ms(keys['sent_p99'])} | | | | |")

    lines += ["", "Start-up, medians from process start:", "",
              "| Moment | breltoZIRFO | Baseline |", "|---|---:|---:|"]
    moments = (("navigation_start", "navigation start"), ("responseEnd", "document received"),
               ("domContentLoaded", "DOMContentLoaded"), ("mounted", "page mounted"),
               ("painted", "first contentful paint"), ("first_frame", "first frame on the screen showing the page"),
               ("loaded", "load event"),
               ("reported", "page's message sent"), ("ready", "program has the page's message"))
    for key, label in moments:
        if key in host_start or key in base_start:
            cell = lambda figures: ms(figures[key]) if key in figures else ""
            lines.append(f"| {label} | {cell(host_start)} | {cell(base_start)} |")
    lines += ["", "Start-up CPU time until the program has the page's message, medians by process:", "",
              "| Process | breltoZIRFO | Baseline |", "|---|---:|---:|"]
    for kind, label in PROCESS_KINDS:
        cell = lambda figures: ms(figures[f"cpu_{kind}"]) if f"cpu_{kind}" in figures else ""
        lines.append(f"| {label} | {cell(host_start)} | {cell(base_start)} |")
    lines += ["", "Memory at rest, median Pss by process:", "",
              "| Process | breltoZIRFO | Baseline |", "|---|---:|---:|"]
    for kind, label in PROCESS_KINDS:
        cell = lambda name: mib(memory[name]["per_kind"][kind]) if kind in memory[name]["per_kind"] else ""
        lines.append(f"| {label} | {cell('host')} | {cell('baseline')} |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--runs", type=int, default=30, help="cold start-ups of each program")
    parser.add_argument("--warmups", type=int, default=2,
                        help="start-ups of each program run first and discarded (they fill the shader cache)")
    parser.add_argument("--memory-runs", type=int, default=7, help="memory samples of each program")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds at rest before memory is read")
    parser.add_argument("--asset-repetitions", type=int, default=10)
    parser.add_argument("--report", required=True, help="where the Markdown report goes")
    parser.add_argument("--json", required=True, help="where every sample goes")
    args = parser.parse_args()

    bench = os.path.join(args.build_dir, "bench")
    programs = {"baseline": [os.path.join(bench, "bench_baseline")],
                "host": [os.path.join(bench, "bench_host_probe")]}
    results = {
        "date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M"),
        "revision": source_revision(),
        "machine": machine_description(),
        "options": {"runs": args.runs, "warmups": args.warmups, "memory_runs": args.memory_runs,
                    "settle": args.settle},
        "load": {"before": os.getloadavg()},
    }
    print("Asset handler and sizes", flush=True)
    results["assets"] = measure_assets(args.build_dir, args.asset_repetitions)
    print("In the engine: keystrokes and invoke round trips", flush=True)
    engine = measure_engine(args.build_dir)
    results["engine"] = {"raw": engine}
    if "keystroke" in engine:
        results["engine"]["keystroke_summary"] = summarize_keystrokes(engine["keystroke"])
    if "invoke" in engine:
        if "missing" in engine["invoke"]:
            results["engine"]["invoke_missing"] = engine["invoke"]["missing"]
        else:
            results["engine"]["invoke_summary"] = summarize_invoke(engine["invoke"])
    print("Start-up", flush=True)
    shader_cache = tempfile.mkdtemp(prefix="zirfo-bench-shaders-")
    startup = measure_startup(programs, args.runs, args.warmups, shader_cache)
    results["startup_samples"] = startup
    results["startup"] = summarize_startup(startup)
    print("Memory at rest", flush=True)
    memory = measure_memory(programs, args.memory_runs, args.settle, shader_cache)
    shutil.rmtree(shader_cache, ignore_errors=True)
    results["memory_samples"] = memory
    results["memory"] = summarize_memory(memory)
    results["load"]["after"] = os.getloadavg()

    report = render(results)
    with open(args.report, "w") as out:
        out.write(report)
    with open(args.json, "w") as out:
        json.dump(results, out, indent=1)
    print()
    print(report)


if __name__ == "__main__":
    main()
