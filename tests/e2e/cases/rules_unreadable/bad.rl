Violation application EARLY "text before the first rule"
rule NEVER
Violation application NEVER "its file does not run"
