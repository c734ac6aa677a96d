#ifndef UXA_TESTS_SMALL_RECORD_H
#define UXA_TESTS_SMALL_RECORD_H

#include <string>

#include "RecordLine.h"

// A record of three practice days whose figures the report's tests worked out by hand:
// 11 questions in 4 rounds, one line edited so that it no longer reads.
inline const std::string SMALL_RECORD =
    std::string(RECORD_HEADER) + "\n" +
    // 2026-03-02: addition at level 2, ended with a stop.
    "2026-03-02T09:00:00Z,1,1,1,addition,2,2,1,17 + 18,35,35,right,4.0\n"
    "2026-03-02T09:00:10Z,1,2,1,addition,2,2,1,12 + 9,21,20,wrong,6.0\n"
    "2026-03-02T09:00:20Z,1,2,2,addition,2,2,1,12 + 9,21,21,right,3.0\n"
    "2026-03-02T09:00:30Z,1,3,1,addition,2,2,1,5 + 5,10,,skip,1.5\n"
    "2026-03-02T09:00:40Z,1,3,1,addition,2,2,1,7 + 8,15,15,right,2.0\n"
    "2026-03-02T09:00:50Z,1,4,1,addition,2,2,1,20 + 5,25,25,right,2.5\n"
    "2026-03-02T09:01:00Z,1,5,1,addition,2,2,1,10 + 20,30,,stop,2.0\n"
    // 2026-03-03: multiplication at level 3, then a second round of division at level 1.
    "2026-03-03T17:00:00Z,1,1,1,multiplication,2,3,0,6 X 7,42,48,wrong,100.0\n"
    "2026-03-03T17:02:00Z,1,1,2,multiplication,2,3,0,6 X 7,42,36,wrong,8.0\n"
    "2026-03-03T17:03:00Z,1,1,3,multiplication,2,3,0,6 X 7,42,,skip,3.0\n"
    "2026-03-03T17:04:00Z,1,2,1,multiplication,2,3,0,3 X 4,12,12,right,5.0\n"
    "2026-03-03T17:05:00Z,2,1,1,division,2,1,2,7 / 5,1 2,1 2,right,7.5\n"
    "2026-03-03T17:06:00Z,2,2,1,division,2,1,2,9 / 2,4 1,4 0,wrong,5.0\n"
    "2026-03-03T17:07:00Z,2,3,1,division,2,1,2,9 / 2,4 1,4 1,wrong,5.0\n"  // edited: skipped
    // 2026-03-05: a new run, addition at level 2 again.
    "2026-03-05T08:00:00Z,1,1,1,addition,2,2,1,17 + 18,35,34,wrong,3.0\n"
    "2026-03-05T08:01:00Z,1,1,2,addition,2,2,1,17 + 18,35,35,right,2.0\n"
    "2026-03-05T08:02:00Z,1,2,1,addition,2,2,1,11 + 11,22,22,right,1.0\n"
    "2026-03-05T08:03:00Z,1,3,1,addition,2,2,1,9 + 9,18,17,wrong,4.0\n";

#endif
