#!/usr/bin/env python3
"""Makes a test set for the codebreaker and measures how often it breaks it.

The plain texts are German sentences from the Debian Reference (package debian-reference-de,
installed by scripts/install_measure.sh), not from the manual pages the letter statistics were
counted from, written as a radio message: A-Z only, umlauts written out, X between words. Each
message gets a random key with ten cables.

    tools/crack_test_set.py make DIR --lengths 75,100,150,250,400 --count 20 [--seed 7] \
        [--model I|M3|M4]
    tools/crack_test_set.py run DIR --cli build/src/cli/vexmal-cli --time-limit 60 [--jobs 3] \
        [--give rotors,reflector] [-- extra options]

    tools/crack_test_set.py trace DIR --tracer build/bench/vexmal_crack_trace [--jobs 3]

"run" writes DIR/results.tsv (length, message, broken, seconds, letters right) and prints the
table of success rates. A message counts as broken when the found key deciphers it whole.

"trace" runs, for each message, the one unit of the cipher-text-only search that holds its key
(vexmal_crack_trace, built with -DVEXMAL_BUILD_BENCH=ON) and writes DIR/trace.tsv: the key's
wheel setting's first-stage score, whether the prune dropped it before the turnover scan, its
rank in its unit, whether it was kept, and whether the refine from it recovered the text. It
prints, per length, how often the setting is lost at each stage.
"""

import argparse
import concurrent.futures
import glob
import gzip
import os
import random
import re
import shlex
import subprocess
import sys
import time

SOURCE = "/usr/share/doc/debian-reference-common/docs/debian-reference.de.txt.gz"
FOLD = {"Ä": "AE", "Ö": "OE", "Ü": "UE", "ß": "SS"}
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII"]


def sentences():
    if not os.path.exists(SOURCE):
        sys.exit("%s is missing: run scripts/install_measure.sh" % SOURCE)
    with gzip.open(SOURCE, "rt", encoding="utf-8", errors="replace") as text:
        prose = " ".join(line.strip() for line in text)
    for sentence in re.split(r"(?<=[.!?])\s+", prose):
        words = []
        for word in re.split(r"[^\w]+", sentence.upper()):
            word = "".join(FOLD.get(c, c) for c in word)
            if word and all("A" <= c <= "Z" for c in word):
                words.append(word)
        # Prose only: sentences of real words, not listings and commands.
        if len(words) >= 6 and sum(len(w) for w in words) / len(words) >= 4:
            yield "X".join(words)


def random_key(rng, model="I"):
    """A key of the model; the Enigma I's draws stay those of the sets made before."""
    rotors = rng.sample(ROMAN if model != "I" else ROMAN[:5], 3)
    if model == "M4":
        rotors = [rng.choice(["Beta", "Gamma"])] + rotors
    letters = [chr(65 + i) for i in range(26)]
    rng.shuffle(letters)
    plugs = " ".join(letters[2 * i] + letters[2 * i + 1] for i in range(10))
    wheels = len(rotors)
    some = lambda: "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(wheels))
    reflector = rng.choice("BC") + ("-thin" if model == "M4" else "")
    key = ["--rotors", " ".join(rotors), "--reflector", reflector, "--rings", some(),
           "--plugs", plugs, "--positions", some()]
    return key if model == "I" else ["--model", model] + key


def make(args):
    rng = random.Random(args.seed)
    pool = list(sentences())
    os.makedirs(args.dir, exist_ok=True)
    for length in [int(n) for n in args.lengths.split(",")]:
        for n in range(args.count):
            text = ""
            start = rng.randrange(len(pool))
            while len(text) < length:
                text += ("X" if text else "") + pool[start % len(pool)]
                start += 1
            text = text[:length]
            key = random_key(rng, args.model)
            cipher = subprocess.run([args.cli, "encipher", "--groups", "0", "--width", "0"] + key,
                                    input=text, capture_output=True, text=True, check=True).stdout
            base = os.path.join(args.dir, "%03d-%02d" % (length, n))
            open(base + ".plain", "w").write(text + "\n")
            open(base + ".cipher", "w").write(cipher)
            open(base + ".key", "w").write(shlex.join(key) + "\n")


def crack_one(args, cipher):
    base = cipher[:-len(".cipher")]
    plain = open(base + ".plain").read().strip()
    # Parts of the message's own key, given to the search ("rotors,reflector").
    words = shlex.split(open(base + ".key").read())
    # The machine is always known; a naval key names it.
    given = words[:2] if words[0] == "--model" else []
    for part in filter(None, args.give.split(",")):
        option = "--" + part
        given += [option, words[words.index(option) + 1]]
    limit = ["--time-limit", str(args.time_limit)] if args.time_limit > 0 else []
    begin = time.monotonic()
    result = subprocess.run([args.cli, "crack", "--quiet"] + limit + given + args.extra +
                            [cipher], capture_output=True, text=True)
    seconds = time.monotonic() - begin
    lines = result.stdout.split("\n", 1)
    found = re.sub("[^A-Z]", "", lines[1]) if len(lines) > 1 else ""
    right = sum(a == b for a, b in zip(found, plain))
    return base, len(plain), found == plain, seconds, right, result.returncode


def run(args):
    rows = []
    out = open(os.path.join(args.dir, "results.tsv"), "a")
    ciphers = sorted(glob.glob(os.path.join(args.dir, "*.cipher")))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for base, length, broken, seconds, right, code in pool.map(
                lambda c: crack_one(args, c), ciphers):
            rows.append((length, broken, seconds))
            out.write("%d\t%s\t%d\t%.1f\t%d\n" % (length, os.path.basename(base), broken, seconds,
                                                  right))
            out.flush()
            print("%s broken=%d %.1fs %d/%d exit %d" % (os.path.basename(base), broken, seconds,
                                                      right, length, code), file=sys.stderr)
    print("letters  messages  broken  rate   mean s  max s")
    for length in sorted({r[0] for r in rows}):
        mine = [r for r in rows if r[0] == length]
        broken = sum(r[1] for r in mine)
        times = [r[2] for r in mine]
        print("%7d  %8d  %6d  %4.0f%%  %6.1f  %5.1f" % (length, len(mine), broken,
              100.0 * broken / len(mine), sum(times) / len(times), max(times)))


def key_line(words):
    """The key of a .key file as the key line crack writes."""
    options = dict(zip(words[0::2], words[1::2]))
    cables = sorted("".join(sorted(pair)) for pair in options["--plugs"].split())
    return '--rotors "%s" --reflector %s --rings %s --plugs "%s" --positions %s' % (
        options["--rotors"], options["--reflector"], options["--rings"], " ".join(cables),
        options["--positions"])


def trace_one(args, cipher):
    base = cipher[:-len(".cipher")]
    line = key_line(shlex.split(open(base + ".key").read()))
    result = subprocess.run([args.tracer, cipher, line, "1", str(args.slice)],
                            capture_output=True, text=True, check=True)
    fields = dict(item.split("=") for item in result.stdout.split())
    length = len(open(base + ".plain").read().strip())
    return base, length, {k: int(v) for k, v in fields.items()}


def trace(args):
    rows = []
    name = "trace.tsv" if args.slice == 0 else "trace-%d.tsv" % args.slice
    out = open(os.path.join(args.dir, name), "w")
    names = ["first_pass", "pruned", "first_stage", "rank", "settings", "screen_rank", "kept",
             "recovered", "refined_right", "best_right", "ms"]
    out.write("length\tmessage\t" + "\t".join(names) + "\n")
    ciphers = sorted(glob.glob(os.path.join(args.dir, "*.cipher")))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for base, length, f in pool.map(lambda c: trace_one(args, c), ciphers):
            rows.append((length, f))
            out.write("%d\t%s\t%s\n" % (length, os.path.basename(base),
                                        "\t".join(str(f.get(n, 0)) for n in names)))
            print("%s rank=%d/%d pruned=%d kept=%d recovered=%d" % (
                os.path.basename(base), f["rank"], f["settings"], f["pruned"], f["kept"],
                f["recovered"]), file=sys.stderr)
    print("letters  messages  pruned  rank<=10  <=50  <=100  <=200  median  kept  recovered"
          "  unit ms")
    for length in sorted({r[0] for r in rows}):
        mine = [r[1] for r in rows if r[0] == length]
        ranks = sorted(f["rank"] for f in mine)
        within = lambda n: sum(r <= n for r in ranks)
        print("%7d  %8d  %6d  %8d  %4d  %5d  %5d  %6d  %4d  %9d  %7d" % (
            length, len(mine), sum(f["pruned"] for f in mine), within(10), within(50),
            within(100), within(200), ranks[len(ranks) // 2], sum(f["kept"] for f in mine),
            sum(f["recovered"] for f in mine), sum(f.get("ms", 0) for f in mine) / len(mine)))


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="verb", required=True)
    m = sub.add_parser("make")
    m.add_argument("dir")
    m.add_argument("--lengths", default="75,100,150,250,400")
    m.add_argument("--count", type=int, default=20)
    m.add_argument("--seed", type=int, default=7)
    m.add_argument("--model", default="I", choices=["I", "M3", "M4"])
    m.add_argument("--cli", default="build/src/cli/vexmal-cli")
    r = sub.add_parser("run")
    r.add_argument("dir")
    r.add_argument("--cli", default="build/src/cli/vexmal-cli")
    r.add_argument("--time-limit", type=int, default=60, help="0: the whole search")
    r.add_argument("--give", default="", help="parts of each message's key to give, "
                   "as rotors,reflector,rings")
    r.add_argument("--jobs", type=int, default=1, help="messages broken at once")
    t = sub.add_parser("trace")
    t.add_argument("dir")
    t.add_argument("--tracer", default="build/bench/vexmal_crack_trace")
    t.add_argument("--jobs", type=int, default=1)
    t.add_argument("--slice", type=int, default=0,
                   help="the quick search's pass: 0 the first, 1 the settings it leaves between")
    argv = sys.argv[1:]
    extra = argv[argv.index("--") + 1:] if "--" in argv else []
    args = parser.parse_args(argv[:argv.index("--")] if "--" in argv else argv)
    args.extra = extra
    {"make": make, "run": run, "trace": trace}[args.verb](args)


if __name__ == "__main__":
    main()
