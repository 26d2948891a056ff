proc Other {} {}
