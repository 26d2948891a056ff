# exit in any interpreter a rule makes fails that rule only.
rule CHILD
interp create child
child eval exit
rule SAFE
interp create -safe safe
interp invokehidden safe exit 4
rule NESTED
interp create outer
outer eval {interp create inner; inner eval {exit 5}}
rule ABBREVIATED
interp cr short
short eval {rename exit bye; bye}
rule ALIASED
interp create target
interp alias {} leave target exit
leave
rule AFTER
Violation none AFTER "the rules after them ran"
