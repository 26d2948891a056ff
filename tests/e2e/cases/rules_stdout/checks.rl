# Every kind of record, with a tab and double quotes in a message.
rule APPLICATION_WIDE
Violation application APPLICATION_WIDE "the whole application"
rule RAW
ViolationRaw src/deep/b.c 12 RAW "say \"hi\"\tthere"
rule WORDS
Violation none WORDS "no place"
Violation error WORDS "something failed"
