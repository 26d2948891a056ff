rule ANY
Violation application ANY "rules ran"
