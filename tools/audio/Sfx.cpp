// Every sound effect of the game, in SfxID order. The palette is C major
// (the music's home key is close), pitched high for small events and low for
// heavy ones, so a burst of effects never sounds out of tune with itself.
#include "Synth.h"

namespace qs::audio {
namespace {

// A soft tick: a short sine blip that falls a little in pitch, with a breath
// of filtered noise for the "touch" of a fingertip.
Buffer tick(double hz, double seconds, double drop, double noise, uint32_t seed) {
  Rng rng(seed);
  Glide g{hz, hz * drop, seconds * 0.5};
  Svf f;
  f.q = 1.2;
  return render(seconds, [&](double t) {
    double body = g.next(t) * percEnv(t, 0.0015, seconds * 0.8);
    double n = f.run(rng.bipolar(), hz * 2.0).band * percEnv(t, 0.0008, 0.012);
    return body * 0.8 + n * noise;
  });
}

// A bell or glass chime from two-operator FM.
Buffer chime(double note, double seconds, double ratio, double index, double bright = 0.35) {
  const double hz = midiHz(note);
  return render(seconds, [&](double t) {
    double env = percEnv(t, 0.002, seconds);
    double tone = fmTone(t, hz, ratio, index, seconds * bright);
    double sheen = std::sin(kTau * hz * 2.0 * t) * decay(t, seconds * 0.4) * 0.15;
    return (tone + sheen) * env;
  });
}

// A rounded mallet note (wood or soft marimba): FM close to a whole ratio.
Buffer mallet(double note, double seconds) {
  const double hz = midiHz(note);
  return render(seconds,
                [&](double t) { return fmTone(t, hz, 4.0, 1.6, 0.03) * percEnv(t, 0.001, seconds); });
}

// Band-passed noise whose centre glides: the air of a whoosh or a slide.
Buffer whoosh(double seconds, double fromHz, double toHz, double q, double attackShare, uint32_t seed) {
  Rng rng(seed);
  Svf f;
  f.q = q;
  return render(seconds, [&](double t) {
    double k = t / seconds;
    double hz = fromHz * std::pow(toHz / fromHz, k);
    double env = swellEnv(t, seconds * attackShare, 0, seconds * (1 - attackShare));
    return f.run(rng.bipolar(), hz).band * env;
  });
}

// Low damped sine with a pitch drop: a thud.
Buffer thud(double hz, double seconds, double drop) {
  Glide g{hz, hz * drop, seconds * 0.4};
  return render(seconds, [&](double t) { return g.next(t) * percEnv(t, 0.002, seconds * 0.7); });
}

// Notes in a row, each a chime, overlapping as they ring.
Buffer arpeggio(const std::vector<double>& notes, double step, double ring, double ratio, double index) {
  Buffer out;
  for (std::size_t i = 0; i < notes.size(); ++i)
    mixInto(out, chime(notes[i], ring, ratio, index), step * double(i),
            1.0 / std::sqrt(double(notes.size())));
  return out;
}

Buffer withRoom(Buffer dry, double wet, double tailSeconds) {
  dry.resize(dry.size() + frames(tailSeconds), 0.f);
  Reverb room(0.55, 0.4);
  for (auto& s : dry) s = float(s * (1.0 - wet * 0.5) + room.run(s) * wet);
  return dry;
}

Buffer letterPreviewPlace() { return tick(midiHz(93), 0.05, 0.92, 0.25, 11); }  // A6
Buffer letterPreviewUndo() { return tick(midiHz(86), 0.055, 0.85, 0.2, 12); }   // D6, lower and duller

// A short, muffled two-tone buzz: "no", without being harsh. Pitched at E4
// with its harmonics open to 2 kHz, so a phone speaker (nothing much below
// 300 Hz) still plays its body; a quiet E3 under it gives weight on headphones.
Buffer letterPreviewCancel() {
  OnePoleLow lp1, lp2, lowLp;
  double phase = 0, low = 0;
  return render(0.2, [&](double t) {
    double hz = 329.6 * (1.0 - 0.06 * t / 0.2);  // E4 sagging down
    phase += kTau * hz / kRate;
    low += kTau * hz * 0.5 / kRate;
    double buzz = additiveSaw(phase, 10) + 0.5 * additiveSaw(phase * 1.007, 10);
    double under = lowLp.run(additiveSaw(low, 4), 500) * 0.2;
    double wobble = 0.85 + 0.15 * std::sin(kTau * 28.0 * t);
    return (lp2.run(lp1.run(buzz, 2000), 2000) + under) * swellEnv(t, 0.008, 0.09, 0.1) * wobble;
  });
}

// A wooden tile set down on the board: knock plus a short tonal body.
Buffer letterPlace() {
  Rng rng(31);
  Svf f;
  f.q = 3.0;
  Buffer body = mallet(72, 0.11);  // C5
  return render(0.11, [&](double t) {
    std::size_t i = frames(t);
    double knock = f.run(rng.bipolar(), 1800).band * percEnv(t, 0.0008, 0.025);
    return body[std::min(i, body.size() - 1)] * 0.8 + knock * 0.9;
  });
}

// One letter of the placed wave lighting up: a light, rounded blip. It is
// played three times in quick succession, so it stays short and soft.
Buffer letterPulse() {
  return render(
      0.12, [&](double t) { return softTriangle(kTau * midiHz(84) * t) * percEnv(t, 0.003, 0.1); });  // C6
}

// A worn-out letter crumbling: a falling pop into a gritty little scatter.
Buffer letterRemove() {
  Rng rng(41);
  Glide g{520, 190, 0.09};
  Svf f;
  f.q = 1.5;
  return render(0.17, [&](double t) {
    double pop = g.next(t) * percEnv(t, 0.002, 0.09);
    double grit = f.run(rng.bipolar(), 2600 - 9000 * t).band * percEnv(t - 0.01, 0.004, 0.12);
    return pop * 0.8 + grit * 0.7;
  });
}

Buffer letterRemoveMultiple() {
  Buffer out;
  const double pitches[3] = {1.0, 0.84, 1.12};
  for (int k = 0; k < 3; ++k) {
    Rng rng(uint32_t(50 + k));
    Glide g{520 * pitches[k], 190 * pitches[k], 0.09};
    Svf f;
    f.q = 1.5;
    Buffer one = render(0.17, [&](double t) {
      double pop = g.next(t) * percEnv(t, 0.002, 0.09);
      double grit = f.run(rng.bipolar(), 2600 - 9000 * t).band * percEnv(t - 0.01, 0.004, 0.12);
      return pop * 0.8 + grit * 0.7;
    });
    mixInto(out, one, 0.055 * k, 0.7);
  }
  return out;
}

// Crossing a letter already on the board: a glassy ping (E6).
Buffer letterOver() { return chime(88, 0.22, 3.5, 1.2, 0.25); }

// Points leaping off the board: a quick rising bubble.
Buffer popupSpawn() {
  Glide g{midiHz(76), midiHz(88), 0.07};  // E5 up to E6
  return render(0.11, [&](double t) { return g.next(t) * percEnv(t, 0.004, 0.09); });
}

// Points landing in the bar: a bright two-note ding (G6 over C7).
Buffer popupArrive() {
  Buffer a = chime(91, 0.2, 2.0, 0.8);
  mixInto(a, chime(96, 0.18, 2.0, 0.6), 0.035, 0.7);
  return a;
}

// The level counter ticking over: the smallest, driest click we have.
Buffer scoreTick() { return tick(2637.0, 0.03, 0.97, 0.15, 61); }  // E7

// Overflow discs flying out: an upward whoosh.
Buffer discSpawn() { return whoosh(0.34, 500, 3200, 1.8, 0.55, 71); }

// A disc knocking into a letter: a tile knock over a tonal thud at 420 Hz,
// where a phone speaker plays it, with a little low weight underneath.
Buffer discHitLetter() {
  Buffer b = thud(420, 0.12, 0.75);
  mixInto(b, letterPlace(), 0.0, 0.7);
  mixInto(b, thud(190, 0.1, 0.7), 0.0, 0.25);
  return b;
}

// A disc scoring: a quick rising sparkle, C6 E6 G6.
Buffer discScore() { return withRoom(arpeggio({84, 88, 91}, 0.045, 0.22, 3.5, 1.0), 0.2, 0.1); }

// A word card dealt onto the stack: paper sliding, then settling.
Buffer cardSpawn() {
  Buffer slide = whoosh(0.17, 4200, 1600, 0.9, 0.35, 81);
  mixInto(slide, tick(midiHz(79), 0.04, 0.9, 0.4, 82), 0.15, 0.35);  // the card settles
  return slide;
}

// The cards shaking: a quick papery rattle.
Buffer wordCardShake() {
  Rng rng(91);
  Svf f;
  f.q = 1.0;
  return render(0.3, [&](double t) {
    double flutter = 0.5 + 0.5 * std::sin(kTau * 24.0 * t);
    double n = f.run(rng.bipolar(), 2400).band;
    return n * flutter * flutter * swellEnv(t, 0.02, 0.14, 0.14);
  });
}

// A locked tile joining the board: a warm plucked fifth (C5 + G5).
Buffer newTile() {
  Buffer a = pluck(midiHz(72), 0.32, 0.45, 101);
  mixInto(a, pluck(midiHz(79), 0.3, 0.4, 102), 0.02, 0.7);
  fadeEnds(a, 0.002, 0.06);
  return a;
}

// The bar filling up: a bright rising chime, C5 E5 G5 C6 with a shimmer.
Buffer levelUp() {
  Buffer a = arpeggio({72, 76, 79, 84}, 0.075, 0.55, 3.5, 1.4);
  mixInto(a, chime(96, 0.45, 3.5, 0.7), 0.3, 0.35);
  return withRoom(a, 0.3, 0.25);
}

// A card picked: crisp, light click with a tonal centre (C6).
Buffer cardSelect() {
  Buffer a = tick(midiHz(84), 0.07, 0.95, 0.45, 111);
  mixInto(a, tick(midiHz(91), 0.045, 0.95, 0.0, 112), 0.006, 0.4);
  return a;
}

// The locked-tile indicator breathing in and out: a soft swell and its
// mirror. A bare sine sounds like a test tone; this is a breathy, rounded
// voice instead (a soft triangle with a faint octave, a slow vibrato and a
// little filtered air), heard under everything else.
Buffer indicatorPulse(double fromNote, double toNote, uint32_t seed) {
  Rng rng(seed);
  Svf air;
  air.q = 0.9;
  OnePoleLow round;
  double phase = 0;
  return render(0.2, [&](double t) {
    double k = std::min(1.0, t / 0.18);
    double hz = midiHz(fromNote + (toNote - fromNote) * k) * (1.0 + 0.004 * std::sin(kTau * 5.5 * t));
    phase += kTau * hz / kRate;
    double tone = softTriangle(phase) * 0.8 + 0.15 * std::sin(2.0 * phase);
    double breath = air.run(rng.bipolar(), hz * 2.0).band * 0.12;
    return round.run(tone + breath, 2500) * swellEnv(t, 0.07, 0.03, 0.1);
  });
}

// A new record: a little fanfare, C major rising to a held high C.
Buffer recordBreak() {
  Buffer a = arpeggio({72, 76, 79, 84, 88}, 0.08, 0.6, 2.0, 1.2);
  mixInto(a, chime(91, 0.7, 3.5, 1.0), 0.4, 0.4);
  mixInto(a, chime(96, 0.7, 3.5, 0.8), 0.4, 0.3);
  return withRoom(a, 0.3, 0.3);
}

// The second record sound: sparkles falling onto a major chord.
Buffer recordBreak2() {
  Buffer a = arpeggio({96, 91, 88, 84}, 0.05, 0.3, 3.5, 0.9);
  for (double n : {72.0, 76.0, 79.0}) mixInto(a, chime(n, 0.7, 2.0, 0.9), 0.22, 0.35);
  return withRoom(a, 0.3, 0.3);
}

// The run is over: a gentle falling minor phrase, A4 F4 D4, soft and warm.
// The pad doubles each note in its own octave with a soft octave above, so
// the phrase keeps its body on a phone speaker instead of living below 200 Hz.
Buffer gameOver() {
  Buffer a;
  const double notes[3] = {69, 65, 62};
  for (int k = 0; k < 3; ++k) {
    Buffer p = pluck(midiHz(notes[k]), 0.7, 0.45, uint32_t(120 + k));
    Buffer pad = render(0.7, [&](double t) {
      double tone =
          softTriangle(kTau * midiHz(notes[k]) * t) + 0.3 * std::sin(kTau * midiHz(notes[k] + 12) * t);
      return tone * swellEnv(t, 0.05, 0.2, 0.4) * 0.3;
    });
    mixInto(p, pad, 0, 1);
    mixInto(a, p, 0.22 * k, 0.7);
  }
  return withRoom(a, 0.3, 0.3);
}

// The cross drawn over the board: a soft thump under a quick swish, the
// thump high enough (380 Hz falling) for a phone to play it.
Buffer gameOverCross() {
  Buffer a = thud(380, 0.3, 0.7);
  mixInto(a, whoosh(0.22, 3000, 900, 1.2, 0.3, 131), 0.0, 0.6);
  return a;
}

// A tile fading away at the end of a won board: airy and quiet.
Buffer gameOverTileFaded() {
  Buffer a = chime(86, 0.3, 1.5, 0.5, 0.5);  // D6, round
  mixInto(a, whoosh(0.28, 2500, 5000, 2.0, 0.4, 141), 0.0, 0.3);
  return a;
}

// The curtain lifting on a new game: a rising breath into a soft chord.
Buffer startGame() {
  Buffer a = whoosh(0.45, 300, 2000, 1.2, 0.75, 151);
  for (double n : {60.0, 67.0, 76.0}) mixInto(a, chime(n, 0.5, 1.0, 0.7, 0.5), 0.3, 0.3);
  return withRoom(a, 0.25, 0.25);
}

Buffer buttonPressed() { return tick(880, 0.045, 0.9, 0.35, 161); }  // down: lower
Buffer buttonUp() { return tick(1318.5, 0.04, 0.95, 0.25, 162); }    // up: higher

Buffer buttonToggle() {
  Buffer a = tick(880, 0.04, 0.9, 0.3, 171);
  mixInto(a, tick(1318.5, 0.04, 0.95, 0.25, 172), 0.05, 1.0);
  return a;
}

// The board shrinking for a restart: a falling sweep under falling tones.
Buffer levelClearingSound() {
  Buffer a = whoosh(0.7, 2800, 300, 1.4, 0.25, 181);
  Buffer tones = arpeggio({84, 79, 76, 72}, 0.12, 0.35, 2.0, 0.8);
  mixInto(a, tones, 0.05, 0.6);
  return withRoom(a, 0.25, 0.2);
}

// The end screen dropping in: a rising whoosh landing on a soft chord.
Buffer levelEndScreenIn() {
  Buffer a = whoosh(0.4, 400, 2400, 1.5, 0.7, 191);
  for (double n : {64.0, 67.0, 72.0}) mixInto(a, mallet(n, 0.35), 0.3, 0.35);
  return withRoom(a, 0.2, 0.2);
}

// Leaving the end screen: the same air, falling away.
Buffer levelEndScreenOut() { return whoosh(0.38, 2400, 450, 1.5, 0.25, 201); }

}  // namespace

const std::vector<SfxDef>& sfxTable() {
  static const std::vector<SfxDef> table = {
      {"LetterPreviewPlace", "a preview letter is added to the drawn path: soft high tick", Tier::Tick,
       letterPreviewPlace},
      {"LetterPreviewUndo", "backtracking removes a preview letter: lower, duller tick", Tier::Tick,
       letterPreviewUndo},
      {"LetterPreviewCancel", "the path is released without a commit, a refused tap: muffled buzz",
       Tier::Move, letterPreviewCancel},
      {"LetterPlace", "a committed letter lands on a free cell: wooden tile knock", Tier::Move, letterPlace},
      {"LetterPulse", "each letter of the placed wave lights up: light blip", Tier::Burst, letterPulse},
      {"LetterRemove", "a letter worn out by overlaps crumbles: falling pop and grit", Tier::Move,
       letterRemove},
      {"LetterRemoveMultiple", "several letters crumble at once: three staggered pops", Tier::Move,
       letterRemoveMultiple},
      {"LetterOver", "a letter crosses one already on the board: glassy ping", Tier::Move, letterOver},
      {"PopupSpawn", "point popups leap off the board: rising bubble", Tier::Burst, popupSpawn},
      {"PopupArrive", "a point popup reaches the bar: bright two-note ding", Tier::Burst, popupArrive},
      {"ScoreTick", "each tick of the level counter: tiny dry click", Tier::Tick, scoreTick},
      {"DiscSpawn", "the overflow wave launches its discs: upward whoosh", Tier::Move, discSpawn},
      {"DiscHitLetter", "an overflow disc hits a letter: knock and thud", Tier::Move, discHitLetter},
      {"DiscScore", "an overflow disc scores: quick rising sparkle", Tier::Burst, discScore},
      {"CardSpawn", "a word card is dealt: paper slide and settle", Tier::Move, cardSpawn},
      {"WordCardShake", "the overflow wave shakes the cards: papery rattle", Tier::Move, wordCardShake},
      {"NewTile", "a locked tile is activated: warm plucked fifth", Tier::Move, newTile},
      {"LevelUp", "the bar becomes full, a board is won: bright rising chime", Tier::Moment, levelUp},
      {"CardSelect", "a word card is picked, play again: crisp tonal click", Tier::Tick, cardSelect},
      {"IndicatorPulseUp", "indicator pulse, rising half: soft upward swell", Tier::Tick,
       [] { return indicatorPulse(79, 84, 191); }},
      {"IndicatorPulseDown", "indicator pulse, falling half: soft downward swell", Tier::Tick,
       [] { return indicatorPulse(84, 79, 192); }},
      {"RecordBreak", "a new best score: little rising fanfare", Tier::Moment, recordBreak},
      {"RecordBreak2", "alternative record sound: sparkles onto a major chord", Tier::Moment, recordBreak2},
      {"GameOver", "the run is lost, the end panel shows: gentle falling minor phrase", Tier::Moment,
       gameOver},
      {"GameOverCross", "the cross of the lose sequence: low thump and swish", Tier::Move, gameOverCross},
      {"GameOverTileFaded", "a tile fades in the win sequence: airy round chime", Tier::Burst,
       gameOverTileFaded},
      {"StartGame", "the fader clears after a scene loads: rising breath into a chord", Tier::Moment,
       startGame},
      {"ButtonPressed", "a button is pressed down: low soft click", Tier::Tick, buttonPressed},
      {"ButtonUp", "a button is released: higher soft click", Tier::Tick, buttonUp},
      {"ButtonToggle", "a switch flips: two-step click", Tier::Tick, buttonToggle},
      {"LevelClearingSound", "the board shrinks for a restart: falling sweep and tones", Tier::Move,
       levelClearingSound},
      {"LevelEndScreenIn", "the end screen is revealed: rising whoosh onto a chord", Tier::Moment,
       levelEndScreenIn},
      {"LevelEndScreenOut", "play again leaves the end screen: falling whoosh", Tier::Move,
       levelEndScreenOut},
  };
  return table;
}

}  // namespace qs::audio
