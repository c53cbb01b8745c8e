#!/usr/bin/env python3
"""Builds Quillsong's English word list from Debian's SCOWL lists.

The game reads one word per line, trims it, upper-cases it and keeps words of
letters only; it favours the words near the top of the file. So we write plain
lower-case a-z words of 3 to 8 letters, most familiar first, with nothing a
player should not see on a card.

The vocabulary is SCOWL's common sizes (10, 20, 35; American spelling). Size
35 is where SCOWL starts to carry rare inflections ("awfuller", "visaing"), so
for that level we ask WordNet (Debian package wordnet-base) whether an -ed/-ing
form comes from a verb people use, and drop comparisons English makes with
"more". Then every word is scored by how familiar it is in everyday speech
(SUBTLEX-US counts, `frequency/subtlex-us.txt`): words below the familiarity
line go, and the file is written most familiar first. The blocklists take out
every inflection of a blocked word, the words derived from it and the
compounds it is part of, and one spelling of each variant pair is kept. The output depends only on the input files.

Run from anywhere:  python3 tools/words/build_words.py
Check only:         python3 tools/words/build_words.py --check
Print a report:     python3 tools/words/build_words.py --report
"""

import argparse
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "assets", "words", "words_en.txt")
DEFAULT_FREQUENCY = os.path.join(HERE, "frequency", "subtlex-us.txt")
DEFAULT_VARIANTS = os.path.join(HERE, "variants.txt")
BLOCKLISTS = (
    os.path.join(HERE, "blocklist", "naughty-words-en.txt"),
    os.path.join(HERE, "blocklist", "quillsong-exclude.txt"),
)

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


def load_names(scowl_dir):
    """Every proper name SCOWL knows, lower-cased ("lee", "earl")."""
    names = set()
    for name in sorted(os.listdir(scowl_dir)):
        if "-proper-names." in name:
            names.update(w.lower() for w in read_lines(os.path.join(scowl_dir, name), encoding="latin-1"))
    return names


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

    def irregular_forms(self):
        """{base: [irregular forms]} over every part of speech: "slay" ->
        ["slain", "slew"], "knife" -> ["knives"]."""
        out = {}
        for table in self.exc.values():
            for form, bases in table.items():
                for b in bases:
                    out.setdefault(b, []).append(form)
        return {b: sorted(set(fs)) for b, fs in out.items()}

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
    """The words that `word` can be a plain inflection of (-s, -es, -ies, -ed,
    -ied, -ing); used to score an inflection by its base's familiarity."""
    out = []
    if word.endswith("s") and not word.endswith("ss"):
        out.append(word[:-1])
        if word.endswith("es") and word[:-2].endswith(("s", "x", "z", "ch", "sh", "o")):
            out.append(word[:-2])
        if word.endswith("ies"):
            out.append(word[:-3] + "y")
    if word.endswith("ied"):
        out.append(word[:-3] + "y")
    for suffix in ("ed", "ing"):
        if not word.endswith(suffix):
            continue
        stem = word[: -len(suffix)]
        if len(stem) < 2:
            continue
        out.append(stem)  # walked, acting
        if len(stem) > 3 and stem[-1] == stem[-2]:
            out.append(stem[:-1])  # stopped, running
        if suffix == "ing":
            out.append(stem + "e")  # making
    if word.endswith("ed"):
        out.append(word[:-1])  # baked
    return out


def _plural(base):
    if base.endswith(("s", "x", "z", "ch", "sh", "o")):
        return [base + "es", base + "s"]
    if base.endswith("y") and base[-2:-1] not in tuple(VOWELS):
        return [base[:-1] + "ies", base + "s"]
    return [base + "s"]


def inflections(base):
    """Every form English makes of `base` with an ending: the plural and third
    person (-s, -es, -ies), the past (-ed, -d, -ied), -ing, the agent or
    comparative -er and the superlative -est (with a doubled last consonant
    where English doubles it), then plurals and possessives of all of those.
    Generous on purpose: a made-up form matches nothing in the list, a missed
    one lets a blocked word through."""
    forms = set(_plural(base))
    stems = [base]
    if short_cvc(base) or (len(base) >= 3 and base[-1] not in VOWELS + "wxy" and base[-2] in VOWELS
                           and base[-3] not in VOWELS):
        stems.append(base + base[-1])  # stab -> stabbed, fat -> fatter
    if base.endswith("e"):
        forms.update((base + "d", base + "r", base + "st"))
        if base.endswith("ie"):
            forms.add(base[:-2] + "ying")  # die -> dying
        forms.add(base[:-1] + "ing")  # rape -> raping
        forms.add(base + "ing")  # hoe -> hoeing
    elif base.endswith("y") and base[-2:-1] not in tuple(VOWELS):
        stem = base[:-1] + "i"
        forms.update((stem + "ed", stem + "er", stem + "est", base + "ing"))
    else:
        for s in stems:
            forms.update((s + "ed", s + "ing", s + "er", s + "est"))
    for s in stems[1:]:
        forms.update((s + "ed", s + "ing", s + "er", s + "est"))
    for form in list(forms) + [base]:
        if form.endswith(("ing", "er")):
            forms.update(_plural(form))  # killings, killers
    for form in list(forms) + [base]:
        forms.add(form + "'s")
        if form.endswith("s"):
            forms.add(form + "'")
    forms.discard(base)
    return forms


def spelled_form(entry):
    """A list entry as the blocklist sees it: possessives count as the word."""
    if entry.endswith("'s"):
        return entry[:-2]
    return entry[:-1] if entry.endswith("'") else entry


def read_categories(path):
    """The exclusion list: {category: [words]}; "[name]" lines open a category."""
    out = {}
    category = "uncategorised"
    for line in read_lines(path):
        line = line.split("#", 1)[0].strip().lower()
        if not line:
            continue
        if line.startswith("[") and line.endswith("]"):
            category = line[1:-1].strip()
            out.setdefault(category, [])
            continue
        out.setdefault(category, []).append(line)
    return out


def load_blocklist(paths):
    """{blocked word: category}. The maintained list's words count as
    "maintained list"; phrases are dropped (no list entry holds a space)."""
    category_of = {}
    for path in paths:
        for category, words in read_categories(path).items():
            if category == "uncategorised":
                category = "maintained list"
            for w in words:
                if " " not in w:
                    category_of.setdefault(w, category)
    return category_of


# Categories whose entries are single odd forms, not words with a family:
# "cant" must not take "canter" with it.
EXACT_CATEGORIES = ("typos", "archaic")


# Endings that make an adjective or adverb of a word ("moron" -> "moronic",
# "vagina" -> "vaginal", "hell" -> "hellish"). A word made this way from a
# blocked root means what the root means, so it goes with it.
DERIVING_SUFFIXES = ("al", "ic", "y", "ish", "ly", "ous")
# A compound needs both parts of at least this length: "jack" + "ass" is a
# compound, "gr" + "ass" is not.
COMPOUND_PART = 3


def derived_forms(root):
    """Adjectives and adverbs made of `root` with DERIVING_SUFFIXES, with the
    final vowel dropped or the last consonant doubled where English does
    ("gore" -> "gory", "shag" -> "shaggy"), and their own inflections."""
    stems = {root}
    if root[-1] in "ae":
        stems.add(root[:-1])
    if short_cvc(root):
        stems.add(root + root[-1])
    forms = {s + suffix for s in stems for suffix in DERIVING_SUFFIXES}
    if root.endswith("a"):
        forms.add(root + "l")  # vagina -> vaginal
    for form in list(forms):
        forms.update(spelled_form(f) for f in inflections(form))
    forms.discard(root)
    return forms


def blocked_compound(word, blocked, vocabulary):
    """(part, blocked part) when `word` is two words joined and one of them is
    blocked ("jackass" -> ("jack", "ass")), else None. `vocabulary` is every
    word SCOWL knows, so both parts must be real words."""
    for i in range(COMPOUND_PART, len(word) - COMPOUND_PART + 1):
        head, tail = word[:i], word[i:]
        if head in blocked and tail in vocabulary:
            return tail, head
        if tail in blocked and head in vocabulary:
            return head, tail
    return None


def blocked_forms(category_of, candidates, keep, irregular=None, vocabulary=None):
    """{candidate: (blocked word, category)} for every candidate that is a
    blocked word, one of its inflections (irregular ones included:
    `irregular` maps a base to its forms from WordNet, "slay" -> "slain"), a
    word derived from it ("moronic", "vaginal") or a compound with a blocked
    part ("jackass"; both parts must be in `vocabulary`).

    Nothing else lets such a form back: that a kept word could also make it
    proves nothing, because the endings are generous on purpose ("rap" makes
    "raped" as well as "rapped", "corps" makes "corpses"). A form that is a
    word of its own stays only when the exclusion list's [keep] section names
    it ("spiced", "peacock")."""
    hits = {}
    for word, category in sorted(category_of.items()):
        if word in keep:
            continue
        if word in candidates:
            hits.setdefault(word, (word, category))
        if category in EXACT_CATEGORIES:
            continue
        forms = set(inflections(word)) | set((irregular or {}).get(word, ())) | derived_forms(word)
        for form in sorted(forms):
            form = spelled_form(form)
            if form in candidates and form not in keep and form not in category_of:
                hits.setdefault(form, (word, category))
    if vocabulary:
        roots = {w for w, c in category_of.items() if c not in EXACT_CATEGORIES and w not in keep}
        for word in sorted(candidates):
            if word in hits or word in keep:
                continue
            parts = blocked_compound(word, roots, vocabulary)
            if parts is not None:
                hits[word] = (parts[1], category_of[parts[1]])
    return hits


# Familiarity is a Zipf value: log10 of occurrences per billion words of the
# corpus (SUBTLEX-US has 51 million words), so 3 is about one in a million,
# 5 is "water", 7 is "the". A word seen once scores 1.3.
CORPUS_WORDS = 51_000_000
KEEP_ZIPF = 2.5  # below this a casual player may not know the word
RARE_ZIPF = 2.0  # seen fewer than five times in the corpus
# Frequency bands for the report; every kept word is in one of them.
BANDS = (("everyday", 4.0), ("common", 3.0), ("familiar", KEEP_ZIPF))
# Subtitles hold more speech than prose, so a plain inflection ("advises")
# is rarer there than its base. It may borrow its base's score, lowered by
# INFLECTION_DISCOUNT, but by at most INFLECTION_LIFT above its own: a form
# nobody says ("vasts", "glads", "gentling") stays rare even when its base
# is common.
INFLECTION_DISCOUNT = 0.7
INFLECTION_LIFT = 0.6


# The corpus splits contractions at the apostrophe, so "don't" and "haven't"
# count as "don" and "haven"; these words' own counts say nothing about the
# word, and they are placed on the familiarity line.
CONTRACTION_HALVES = ("don", "haven", "won", "ain", "isn", "aren", "wasn", "didn", "doesn", "hadn", "hasn")
# A word that the corpus writes with a capital and that SCOWL also lists as a
# proper name ("Lee", "Earl", "Mike") is counted mostly as the name.
NAME_DISCOUNT = 0.7


def zipf(count):
    return math.log10(count * 1e9 / CORPUS_WORDS) if count > 0 else 0.0


def load_frequency(path):
    """{word: (count, capitalised)}; capitalised means the corpus writes it
    with a capital more often than not."""
    out = {}
    for line in read_lines(path):
        if line.startswith("#"):
            continue
        word, count = line.split()
        out[word.lower()] = (int(count), word[0].isupper())
    return out


def own_score(word, frequency, names):
    if word in CONTRACTION_HALVES:
        return KEEP_ZIPF
    count, capitalised = frequency.get(word, (0, False))
    score = zipf(count)
    if capitalised and word in names:
        score -= NAME_DISCOUNT
    return score


def familiarity(word, frequency, words, names):
    own = own_score(word, frequency, names)
    best = own
    for base in inflection_bases(word):
        if base != word and base in words:
            lifted = own_score(base, frequency, names) - INFLECTION_DISCOUNT
            best = max(best, min(lifted, own + INFLECTION_LIFT))
    return round(best, 3)


def band_of(score):
    return next((name for name, floor in BANDS if score >= floor), "below the line")


def load_pairs(path):
    pairs = []
    for line in read_lines(path):
        line = line.split("#", 1)[0].split()
        if len(line) == 2:
            pairs.append(tuple(line))
    return pairs


def variant_losers(candidates, american, frequency, listed_pairs):
    """{dropped spelling: kept spelling} for one spelling of each variant pair:
    the listed pairs and every -og/-ogue pair (analog, analogue), with their
    plurals. The spelling American speakers use more often wins; a tie goes to
    the one in SCOWL's American list, then to the shorter."""
    pairs = set()
    for a, b in listed_pairs:
        pairs.add((a, b))
        for pa, pb in zip(_plural(a), _plural(b)):
            if pa != pb:  # ax/axe share "axes"
                pairs.add((pa, pb))
    for w in candidates:
        if w.endswith("ogue"):
            pairs.add((w[:-2], w))
        elif w.endswith("ogues"):
            pairs.add((w[:-3] + "s", w))
    losers = {}
    for a, b in sorted(pairs):
        if a not in candidates or b not in candidates:
            continue
        def rank(w):
            return (frequency.get(w, (0, False))[0], w in american, -len(w))
        win, lose = (a, b) if rank(a) >= rank(b) else (b, a)
        losers[lose] = win
    return losers


def natural_comparison(adjective, levels):
    """"colder" and "happiest" read well; "awfuller" and "intenser" do not.
    English compares short, common adjectives with -er/-est and the rest with
    "more"/"most", so only those forms may stay."""
    if levels.get(adjective, 99) > 20:
        return False
    return syllables(adjective) == 1 or adjective.endswith(("y", "le", "ow", "er"))


def build(scowl_dir, wordnet_dir, blocklist_files, frequency_file, variants_file):
    level_of, excluded = load_scowl(scowl_dir)
    american = set()
    for level in LEVELS:
        american.update(read_lines(os.path.join(scowl_dir, f"american-words.{level}")))
    category_of = load_blocklist(blocklist_files)
    keep = {w for w, c in category_of.items() if c == "keep"}
    for w in keep:
        del category_of[w]
    frequency = load_frequency(frequency_file)
    wn = WordNet(wordnet_dir)

    candidates = {
        w: lvl
        for w, lvl in level_of.items()
        if WORD_RE.match(w) and MIN_LEN <= len(w) <= MAX_LEN and VOWEL_RE.search(w) and w not in excluded
    }
    dropped = {
        "blocklist": [],
        "variant spelling": [],
        "rare comparison": [],
        "rare verb form": [],
        "unknown to WordNet": [],
        "unfamiliar": [],
    }
    irregular = wn.irregular_forms()
    vocabulary = {w for w in level_of if WORD_RE.match(w)}
    block = blocked_forms(category_of, candidates, keep, irregular, vocabulary)
    by_category = {}
    for w, (_, category) in block.items():
        by_category.setdefault(category, []).append(w)
    variants = variant_losers(candidates, american, frequency, load_pairs(variants_file))
    survivors = []
    for word in sorted(candidates):
        if word in block:
            dropped["blocklist"].append(word)
            continue
        if word in variants:
            dropped["variant spelling"].append(word)
            continue
        if candidates[word] == 35:
            # Only the rarest level, where SCOWL lists every inflection of
            # every lemma whether anyone writes it or not.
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
        survivors.append(word)
    pool = set(survivors)
    names = load_names(scowl_dir)
    score = {w: familiarity(w, frequency, pool, names) for w in survivors}
    kept = []
    for word in survivors:
        if score[word] < KEEP_ZIPF:
            dropped["unfamiliar"].append(word)
        else:
            kept.append(word)
    kept.sort(key=lambda w: (-score[w], w))
    info = {
        "level": {w: candidates[w] for w in kept},
        "score": {w: score[w] for w in kept},
        "own": {w: zipf(frequency.get(w, (0, False))[0]) for w in kept},
        "blocked by category": {c: sorted(ws) for c, ws in sorted(by_category.items())},
        "variants": variants,
    }
    return kept, info, dropped


SAMPLE_SIZE = 400
SAMPLE_SEED = 15


def seeded_sample(words, size, seed):
    """A partial Fisher-Yates shuffle driven by xorshift32, so the asset test
    (C++) draws the very same sample and prints the same figures."""
    pool = list(words)
    state = seed
    for i in range(min(size, len(pool))):
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        j = i + state % (len(pool) - i)
        pool[i], pool[j] = pool[j], pool[i]
    return pool[:size]


def sample_figures(words, info):
    """Figures over a seeded random sample, as a reviewer reads the list: the
    share of words per familiarity band, of rare words (seen fewer than five
    times in the corpus, Zipf below RARE_ZIPF, on their own count) and of words
    from SCOWL's largest size we read (35)."""
    sample = seeded_sample(words, SAMPLE_SIZE, SAMPLE_SEED)
    bands = {name: 0 for name, _ in BANDS}
    for w in sample:
        bands[band_of(info["score"][w])] += 1
    scowl35 = sum(1 for w in sample if info["level"][w] == 35)
    rare = sum(1 for w in sample if info["own"][w] < RARE_ZIPF)
    below_own = sum(1 for w in sample if info["own"][w] < KEEP_ZIPF)
    return {
        "sample": sample,
        "bands": bands,
        "rare": rare,
        "scowl 35": scowl35,
        "below line on own count": below_own,
    }


def report(words, info, dropped):
    lines = ["| length | words |", "|---|---|"]
    for n in range(MIN_LEN, MAX_LEN + 1):
        lines.append(f"| {n} | {sum(1 for w in words if len(w) == n)} |")
    lines.append(f"| all | {len(words)} |")
    lines.append("")
    lines.append("| familiarity band | Zipf | words |")
    lines.append("|---|---|---|")
    for name, floor in BANDS:
        n = sum(1 for w in words if band_of(info["score"][w]) == name)
        lines.append(f"| {name} | >= {floor} | {n} |")
    lines.append("")
    lines.append("| SCOWL size | words |")
    lines.append("|---|---|")
    for lvl in LEVELS:
        lines.append(f"| {lvl} | {sum(1 for w in words if info['level'][w] == lvl)} |")
    lines.append("")
    fig = sample_figures(words, info)
    n = len(fig["sample"])
    lines.append(f"Random sample of {n} words (seed {SAMPLE_SEED}):")
    lines.append("")
    for name, count in fig["bands"].items():
        lines.append(f"- {name}: {count} ({100.0 * count / n:.1f} %)")
    lines.append(f"- rare (Zipf below {RARE_ZIPF} on its own count): {fig['rare']} ({100.0 * fig['rare'] / n:.1f} %)")
    lines.append(f"- from SCOWL size 35: {fig['scowl 35']} ({100.0 * fig['scowl 35'] / n:.1f} %)")
    lines.append(
        f"- below the line on their own count (kept through a familiar base): {fig['below line on own count']}"
        f" ({100.0 * fig['below line on own count'] / n:.1f} %)"
    )
    lines.append("")
    lines.append("Sample: " + ", ".join(sorted(fig["sample"])[:: max(1, n // 40)][:40]))
    lines.append("")
    for reason, ws in dropped.items():
        lines.append(f"Dropped as {reason}: {len(ws)}")
    lines.append("")
    for category, ws in info["blocked by category"].items():
        lines.append(f"Blocked as {category}: {len(ws)}")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--scowl", default="/usr/share/dict/scowl")
    ap.add_argument("--wordnet", default="/usr/share/wordnet")
    ap.add_argument("--frequency", default=DEFAULT_FREQUENCY)
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", action="store_true", help="fail if the committed list differs")
    ap.add_argument("--report", action="store_true", help="print sizes and samples as Markdown")
    args = ap.parse_args()

    words, info, dropped = build(args.scowl, args.wordnet, BLOCKLISTS, args.frequency, DEFAULT_VARIANTS)
    text = "".join(w + "\n" for w in words)

    if args.report:
        print(report(words, info, dropped))
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            print(f"{args.out}: {e.strerror}", file=sys.stderr)
            return 1
        if current != text:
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
