rule STILL_RUNS
Violation application STILL_RUNS "the readable file ran"
