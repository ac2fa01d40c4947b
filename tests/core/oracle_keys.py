#!/usr/bin/python3
"""Writes random keys of the three machine models with a text and what an independent Enigma
implementation (Debian's python3-enigma) makes of it, for the core tests to compare with.

Usage: oracle_keys.py OUTPUT

One key a line, fields parted by "|": model, rotors left to right (the thin wheel first on the
M4), reflector, rings as letters, plugs, start positions, plain text, cipher text. Half the keys
start the middle and right rotors one letter before a notch, so that the double step and the
second notch of VI-VIII come up at once.
"""
import random
import string
import sys

from enigma.machine import EnigmaMachine

NOTCHES = {"I": "Q", "II": "E", "III": "V", "IV": "J", "V": "Z",
           "VI": "ZM", "VII": "ZM", "VIII": "ZM"}
MODELS = {
    "I": (["I", "II", "III", "IV", "V"], ["B", "C"]),
    "M3": (["I", "II", "III", "IV", "V", "VI", "VII", "VIII"], ["B", "C"]),
    "M4": (["I", "II", "III", "IV", "V", "VI", "VII", "VIII"], ["B-Thin", "C-Thin"]),
}
KEYS_PER_MODEL = 100
TEXT_LENGTH = 300


def letter_before(notch):
    return string.ascii_uppercase[(string.ascii_uppercase.index(notch) - 1) % 26]


def random_key(rng, model):
    rotor_names, reflectors = MODELS[model]
    rotors = rng.sample(rotor_names, 3)
    positions = [rng.choice(string.ascii_uppercase) for _ in rotors]
    if rng.random() < 0.5:
        positions[1] = letter_before(rng.choice(NOTCHES[rotors[1]]))
        positions[2] = letter_before(rng.choice(NOTCHES[rotors[2]]))
    if model == "M4":
        rotors.insert(0, rng.choice(["Beta", "Gamma"]))
        positions.insert(0, rng.choice(string.ascii_uppercase))
    rings = [rng.randrange(26) for _ in rotors]
    letters = rng.sample(string.ascii_uppercase, 26)
    # The oracle takes ten cables at most, as the key sheets of the time gave.
    plugs = ["".join(letters[2 * n:2 * n + 2]) for n in range(rng.randrange(11))]
    return rotors, rng.choice(reflectors), rings, plugs, positions


def main():
    rng = random.Random(1942)
    lines = []
    for model in MODELS:
        for _ in range(KEYS_PER_MODEL):
            rotors, reflector, rings, plugs, positions = random_key(rng, model)
            machine = EnigmaMachine.from_key_sheet(
                rotors=rotors, reflector=reflector, ring_settings=rings,
                plugboard_settings=" ".join(plugs))
            machine.set_display("".join(positions))
            plain = "".join(rng.choice(string.ascii_uppercase) for _ in range(TEXT_LENGTH))
            cipher = machine.process_text(plain)
            lines.append("|".join([
                model, " ".join(rotors), reflector,
                "".join(string.ascii_uppercase[r] for r in rings),
                " ".join(plugs), "".join(positions), plain, cipher]))
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
