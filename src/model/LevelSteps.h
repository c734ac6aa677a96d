#ifndef UXA_LEVEL_STEPS_H
#define UXA_LEVEL_STEPS_H

// The levels practice moves through, one step at a time: 1, 2 and 5 times a power of
// ten (1, 2, 5, 10, 20, 50, 100, ...), up to a kind's highest level.

// The highest step not above level (level >= 1).
int stepAtOrBelow(int level);
// The step after level's, or the highest step not above highest when there is none.
int stepUp(int level, int highest);
// The step before level's, or 1.
int stepDown(int level);
// The level a whole round at level earns with right of its questions right at the first
// attempt, by the thresholds of the round's advice: up a step at passToNextLevel percent
// or more, down a step below goBackToThePreviousLevel percent, else the same step.
int earnedLevel(int level, int right, int questions, int highest);

#endif
