#!/usr/bin/env python3
"""The shipped word list against the builder's own blocking rules and a
hand-written list of words that must never ship.

The builder decides once, at build time, what to drop; these checks run the
same functions over the file as committed, so an edited list, a stale list or
a blocklist entry added without a rebuild all fail here."""

import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "words"))

import build_words  # noqa: E402

SHIPPED = os.path.join(ROOT, "assets", "words", "words_en.txt")
NEVER = os.path.join(ROOT, "tests", "assets", "never_shipped_words.txt")


def rules():
    category_of = build_words.load_blocklist(build_words.BLOCKLISTS)
    keep = {w for w, c in category_of.items() if c == "keep"}
    for w in keep:
        del category_of[w]
    return category_of, keep


class ShippedList(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(SHIPPED, encoding="utf-8") as f:
            cls.words = set(f.read().split())
        cls.category_of, cls.keep = rules()
        level_of, _ = build_words.load_scowl("/usr/share/dict/scowl")
        cls.vocabulary = {w for w in level_of if build_words.WORD_RE.match(w)}
        cls.irregular = build_words.WordNet("/usr/share/wordnet").irregular_forms()

    def test_passes_the_builders_blocking_rules(self):
        hits = build_words.blocked_forms(self.category_of, self.words, self.keep, self.irregular, self.vocabulary)
        self.assertEqual({}, {w: f"{why[0]} ({why[1]})" for w, why in hits.items()})

    def test_ships_none_of_the_hand_listed_words(self):
        never = build_words.read_list(NEVER)
        self.assertGreater(len(never), 10)
        self.assertEqual([], sorted(w for w in never if w in self.words))

    def test_keeps_the_words_of_their_own_that_look_blocked(self):
        # [keep] must win over every rule, or innocent words vanish silently.
        for w in ("spiced", "butter", "peacock", "cocktail", "enemy", "teaspoon", "peer", "scatter"):
            with self.subTest(word=w):
                self.assertIn(w, self.words)


class BlockingRules(unittest.TestCase):
    """The rules on a tiny blocklist, one fault each."""

    VOCABULARY = {"jack", "ass", "pea", "cock", "class", "rap", "rapped", "tail", "spice", "spic"}

    def hits(self, candidates, blocked, keep=()):
        return set(
            build_words.blocked_forms(
                {w: "test" for w in blocked}, set(candidates), set(keep), {}, self.VOCABULARY | set(candidates)
            )
        )

    def test_cases(self):
        cases = [
            # (candidates, blocked, keep, expected hits)
            ({"raped", "rap", "rapped"}, {"rape"}, (), {"raped"}),  # a kept "rap" does not spare it
            ({"corps", "corpses"}, {"corpse"}, (), {"corpses"}),
            ({"moron", "moronic"}, {"moron"}, (), {"moron", "moronic"}),
            ({"vaginal"}, {"vagina"}, (), {"vaginal"}),
            ({"gory", "gorier"}, {"gore"}, (), {"gory", "gorier"}),
            ({"jackass", "jack"}, {"ass"}, (), {"jackass"}),
            ({"class", "grass"}, {"ass"}, (), set()),  # "cl" and "gr" are no words
            ({"peacock", "cocktail"}, {"cock"}, {"peacock"}, {"cocktail"}),
            ({"spiced", "spice"}, {"spic"}, {"spiced"}, set()),
        ]
        for candidates, blocked, keep, expected in cases:
            with self.subTest(candidates=sorted(candidates), blocked=sorted(blocked)):
                self.assertEqual(expected, self.hits(candidates, blocked, keep))


if __name__ == "__main__":
    unittest.main()
