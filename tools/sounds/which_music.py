#!/usr/bin/env python3
"""Names the music in two stretches of a recording: each stretch is set against every piece under
assets/Sounds/Music (decoded by sox to 2 kHz mono), at every lag within the piece's first seconds,
and the best normalised correlation wins.
    which_music.py RECORDING.wav BEFORE_START AFTER_START MUSIC_FOLDER"""
import array
import math
import os
import subprocess
import sys

RATE = 2000


def decode(path, start=0.0, seconds=None):
    args = ["sox", path, "-t", "s16", "-r", str(RATE), "-c", "1", "-", "trim", str(start)]
    if seconds is not None:
        args.append(str(seconds))
    raw = subprocess.run(args, check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) // 2 * 2])
    return [s / 32768.0 for s in samples]


def best_match(snippet, piece, max_lag):
    n = len(snippet)
    snippet_norm = math.sqrt(sum(x * x for x in snippet)) or 1
    best = (0.0, 0)
    for lag in range(0, min(max_lag, len(piece) - n), 4):
        window = piece[lag : lag + n]
        dot = sum(a * b for a, b in zip(snippet, window))
        norm = math.sqrt(sum(x * x for x in window)) or 1
        best = max(best, (dot / (snippet_norm * norm), lag))
    return best


def main():
    recording, before, after, folder = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    pieces = {os.path.splitext(f)[0]: decode(os.path.join(folder, f)) for f in sorted(os.listdir(folder)) if f.endswith(".ogg")}
    for label, start in (("before the click", max(0.0, before)), ("after the whistle", after)):
        snippet = decode(recording, start, 1.5)
        scores = sorted(((best_match(snippet, piece, RATE * 12), name) for name, piece in pieces.items()), reverse=True)
        (score, lag), name = scores[0]
        runner = scores[1]
        print(f"{label} (from {start:.1f} s): {name}, correlation {score:.2f} at {lag / RATE:.2f} s into the piece"
              f" (next best {runner[1]} {runner[0][0]:.2f})")


if __name__ == "__main__":
    main()
