#!/usr/bin/env python3
"""Builds Quillsong's English word list from Debian's SCOWL lists.

The game reads one word per line, trims it, upper-cases it and keeps words of
letters only; it favours the words near the top of the file. So we write plain
lower-case a-z words of 3 to 8 letters, most common first, with nothing a
player should not see on a card.

Commonness comes from SCOWL's size levels (10 = the most common words, then 20,
then 35). Within a level words are sorted alphabetically, so the output only
depends on the input files. Size 35 is where SCOWL starts to carry rare
inflections ("awfuller", "visaing"), so for that level only we ask WordNet
(Debian package wordnet-base) whether the -ed/-ing form comes from a verb that
people actually use, and we drop its comparative/superlative pairs.

Run from anywhere:  python3 tools/words/build_words.py
Check only:         python3 tools/words/build_words.py --check
Print a report:     python3 tools/words/build_words.py --report
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "assets", "words", "words_en.txt")

LEVELS = (10, 20, 35)
# "english" holds the words every spelling shares; "american" adds the US
# spellings (color, center). We pick one spelling family so a player never
# sees both "color" and "colour" dealt in the same run.
FAMILIES = ("english", "american")
MIN_LEN, MAX_LEN = 3, 8
WORD_RE = re.compile(r"^[a-z]+$")
# A word needs a vowel (y counts) to be a word a player recognises; this drops
# interjections and noises such as "hmm", "brr", "shh", "tsk" and "nth".
VOWEL_RE = re.compile(r"[aeiouy]")
# Morphology to find an inflected form's dictionary entry.
ED_ING_SUFFIXES = ("ed", "ing")


def read_lines(path, encoding="utf-8"):
    with open(path, encoding=encoding, errors="strict") as f:
        return [line.strip() for line in f if line.strip()]


def read_list(path):
    """A plain list file: one entry a line, '#' starts a comment."""
    out = []
    for line in read_lines(path):
        line = line.split("#", 1)[0].strip().lower()
        if line:
            out.append(line)
    return out


def load_scowl(scowl_dir):
    """Returns (level_of_word, excluded) from the SCOWL size files.

    excluded holds every abbreviation and contraction of any size exactly as
    written, so one that is spelled in lower case ("mph") never gets in even
    if a later SCOWL release lists it among the words. Proper names and other
    capitalised entries live in their own files and are never read.
    """
    level_of = {}
    for level in LEVELS:
        for family in FAMILIES:
            path = os.path.join(scowl_dir, f"{family}-words.{level}")
            for word in read_lines(path):
                if word not in level_of:
                    level_of[word] = level
    excluded = set()
    for name in sorted(os.listdir(scowl_dir)):
        family, _, rest = name.partition("-")
        kind = rest.rsplit(".", 1)[0]
        if family in FAMILIES and kind in ("abbreviations", "contractions"):
            excluded.update(read_lines(os.path.join(scowl_dir, name)))
    return level_of, excluded


class WordNet:
    """The little of WordNet we need: lemmas with their use counts."""

    def __init__(self, wordnet_dir):
        self.lemmas = {}  # (lemma, pos) -> tagged sense count
        for pos, name in (("n", "noun"), ("v", "verb"), ("a", "adj"), ("r", "adv")):
            path = os.path.join(wordnet_dir, f"index.{name}")
            with open(path, encoding="utf-8") as f:
                for line in f:
                    if line.startswith(" "):
                        continue  # licence header
                    fields = line.split()
                    p_cnt = int(fields[3])
                    # lemma pos synset_cnt p_cnt ptr*p_cnt sense_cnt tagsense_cnt ...
                    tagged = int(fields[5 + p_cnt])
                    self.lemmas[(fields[0], pos)] = tagged
        # Irregular forms: "knives" -> knife, "went" -> go, "better" -> good.
        self.exc = {}
        for name in ("noun", "verb", "adj", "adv"):
            for line in read_lines(os.path.join(wordnet_dir, f"{name}.exc")):
                form, *bases = line.split()
                self.exc.setdefault(name, {})[form] = bases
        self.verb_exc = self.exc["verb"]

    def is_entry(self, word):
        return any((word, pos) in self.lemmas for pos in "nvar")

    def verb_bases(self, form):
        bases = list(self.verb_exc.get(form, []))
        for suffix in ED_ING_SUFFIXES:
            if not form.endswith(suffix):
                continue
            stem = form[: -len(suffix)]
            bases += [stem, stem + "e"]
            if len(stem) > 2 and stem[-1] == stem[-2]:
                bases.append(stem[:-1])  # stopped -> stop
            if suffix == "ed" and stem.endswith("i"):
                bases.append(stem[:-1] + "y")  # carried -> carry
        return bases

    def is_used_verb_form(self, form):
        return any(self.lemmas.get((b, "v"), 0) > 0 for b in self.verb_bases(form))

    def adjective_base(self, form):
        """The adjective that an -er/-est form compares, or None."""
        for suffix in ("er", "est"):
            if not form.endswith(suffix):
                continue
            stem = form[: -len(suffix)]
            bases = [stem, stem + "e"]
            if stem.endswith("i"):
                bases.append(stem[:-1] + "y")  # happier -> happy
            if len(stem) > 2 and stem[-1] == stem[-2]:
                bases.append(stem[:-1])  # bigger -> big
            for b in bases:
                if (b, "a") in self.lemmas:
                    return b
        return None

    def knows(self, word):
        """True when WordNet has the word or a base it can be inflected from."""
        if self.is_entry(word) or any(word in table for table in self.exc.values()):
            return True
        stems = [word[:-1], word[:-2]] if word.endswith("s") else []
        stems += self.verb_bases(word)
        if word.endswith("ies"):
            stems.append(word[:-3] + "y")
        return any(self.is_entry(s) for s in stems) or self.adjective_base(word) is not None


VOWELS = "aeiou"


def short_cvc(base):
    """True for one-syllable bases such as "rap" or "spic" that double their
    last consonant before -ed and -ing (rapped, not raped)."""
    return (
        len(base) >= 3
        and syllables(base) == 1
        and base[-1] not in VOWELS + "wxy"
        and base[-2] in VOWELS
        and base[-3] not in VOWELS
    )


def syllables(word):
    groups = re.findall(r"[aeiouy]+", word)
    n = len(groups)
    if word.endswith("e") and not word.endswith("le") and n > 1:
        n -= 1  # silent final e: "bare", "intense"
    return max(n, 1)


def inflection_bases(word):
    """The words that `word` can be a plain inflection of (-s, -es, -ed, -ing)."""
    out = []
    if word.endswith("s") and not word.endswith("ss"):
        out.append(word[:-1])
        if word.endswith("es") and word[:-2].endswith(("s", "x", "z", "ch", "sh", "o")):
            out.append(word[:-2])
    for suffix in ("ed", "ing", "ings"):
        if not word.endswith(suffix):
            continue
        stem = word[: -len(suffix)]
        if len(stem) < 2:
            continue
        if not stem.endswith("e") and not short_cvc(stem):
            out.append(stem)  # walked, cocking
        if len(stem) > 3 and stem[-1] == stem[-2] and short_cvc(stem[:-1]):
            out.append(stem[:-1])  # rapped, cumming
        if suffix == "ed" and stem.endswith("e"):
            pass
        elif suffix != "ed":
            out.append(stem + "e")  # raping, spicing
    if word.endswith("ed"):
        out.append(word[:-1])  # raped, spiced
    return out


def blocked(word, blocklist, words):
    """A word is blocked when listed, or when it is an inflection of a listed
    word and of no other word we keep: "spices" comes from "spice" and stays,
    "rapes" can only come from "rape" and goes."""
    if word in blocklist:
        return True
    bases = [b for b in inflection_bases(word) if b in blocklist or b in words]
    return any(b in blocklist for b in bases) and all(b in blocklist for b in bases)


def natural_comparison(adjective, levels):
    """"colder" and "happiest" read well; "awfuller" and "intenser" do not.
    English compares short, common adjectives with -er/-est and the rest with
    "more"/"most", so only those forms may stay."""
    if levels.get(adjective, 99) > 20:
        return False
    return syllables(adjective) == 1 or adjective.endswith(("y", "le", "ow", "er"))


def build(scowl_dir, wordnet_dir, blocklist_files):
    level_of, excluded = load_scowl(scowl_dir)
    blocklist = set()
    for path in blocklist_files:
        blocklist.update(read_list(path))
    wn = WordNet(wordnet_dir)

    candidates = {
        w: lvl
        for w, lvl in level_of.items()
        if WORD_RE.match(w) and MIN_LEN <= len(w) <= MAX_LEN and VOWEL_RE.search(w) and w not in excluded
    }
    kept = []
    dropped = {"blocklist": [], "rare comparison": [], "rare verb form": [], "unknown to WordNet": []}
    for word in sorted(candidates, key=lambda w: (candidates[w], w)):
        if blocked(word, blocklist, candidates):
            dropped["blocklist"].append(word)
            continue
        if candidates[word] != 35:
            kept.append(word)
            continue
        # From here on only the rarest level, where SCOWL lists every
        # inflection of every lemma whether anyone writes it or not.
        if not wn.knows(word):
            dropped["unknown to WordNet"].append(word)
            continue
        adjective = None if wn.is_entry(word) else wn.adjective_base(word)
        if adjective is not None and not natural_comparison(adjective, candidates):
            dropped["rare comparison"].append(word)
            continue
        if word.endswith(ED_ING_SUFFIXES) and not wn.is_entry(word) and not wn.is_used_verb_form(word):
            dropped["rare verb form"].append(word)
            continue
        kept.append(word)
    return kept, {w: candidates[w] for w in kept}, dropped


def report(words, level_of, dropped):
    lines = ["| length | words |", "|---|---|"]
    for n in range(MIN_LEN, MAX_LEN + 1):
        lines.append(f"| {n} | {sum(1 for w in words if len(w) == n)} |")
    lines.append(f"| all | {len(words)} |")
    lines.append("")
    lines.append("| level | words |")
    lines.append("|---|---|")
    for lvl in LEVELS:
        lines.append(f"| {lvl} | {sum(1 for w in words if level_of[w] == lvl)} |")
    lines.append("")
    for lvl in LEVELS:
        at = [w for w in words if level_of[w] == lvl]
        step = max(1, len(at) // 40)
        lines.append(f"Level {lvl} sample: " + ", ".join(at[::step][:40]))
        lines.append("")
    for reason, ws in dropped.items():
        lines.append(f"Dropped as {reason}: {len(ws)}")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--scowl", default="/usr/share/dict/scowl")
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", action="store_true", help="fail if the committed list differs")
    ap.add_argument("--report", action="store_true", help="print sizes and samples as Markdown")
    args = ap.parse_args()

    blocklists = [
        os.path.join(HERE, "blocklist", "naughty-words-en.txt"),
        os.path.join(HERE, "blocklist", "quillsong-exclude.txt"),
    ]
    words, level_of, dropped = build(args.scowl, args.wordnet, blocklists)
    text = "".join(w + "\n" for w in words)

    if args.report:
        print(report(words, level_of, dropped))
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{args.out} is out of date; run {sys.argv[0]}", file=sys.stderr)
                return 1
        return 0
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"wrote {len(words)} words to {os.path.relpath(args.out, ROOT)}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
