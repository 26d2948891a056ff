# Mutates a C source as someone typing leaves it: on 1 to 3 lines picked at
# random (never a preprocessor directive), one token is deleted, doubled,
# swapped with the next, followed by a token from a list, or the line is cut
# off at it. Lines stay lines, so the places of everything else stay.
#   awk -v seed=N -v lines_out=FILE -f mutate.awk SOURCE > MUTATED
# writes the numbers of the lines it changed to lines_out.
function tokenize(line,    n, rest, start) {
    n = 0
    rest = line
    while (match(rest, /[^ \t]/)) {
        rest = substr(rest, RSTART)
        if (!match(rest, /^([A-Za-z_][A-Za-z_0-9]*|[0-9][0-9A-Za-z_.]*|"([^"\\]|\\.)*"|'([^'\\]|\\.)*'|->|\+\+|--|<<=|>>=|<=|>=|==|!=|&&|\|\||[-+*\/%&|^]=|<<|>>|\.\.\.|.)/))
            break
        tokens[++n] = substr(rest, 1, RLENGTH)
        rest = substr(rest, RLENGTH + 1)
    }
    return n
}
function mutate(line,    n, i, op, out, k) {
    n = tokenize(line)
    if (n == 0)
        return line
    i = int(rand() * n) + 1
    op = int(rand() * 5)
    out = ""
    for (k = 1; k <= n; ++k) {
        if (k == i) {
            if (op == 0)
                continue
            if (op == 1)
                out = out " " tokens[k] " " tokens[k]
            else if (op == 2 && k < n) {
                out = out " " tokens[k + 1] " " tokens[k]
                ++k
            } else if (op == 3)
                out = out " " tokens[k] " " inserts[int(rand() * ninserts) + 1]
            else if (op == 4)
                break
            else
                out = out " " tokens[k]
            continue
        }
        out = out " " tokens[k]
    }
    return out
}
BEGIN {
    srand(seed)
    ninserts = split("{ } ( ) [ ] ; , : = * do for while if else switch case return struct int bogus", inserts, " ")
}
{ text[NR] = $0 }
END {
    candidates = 0
    for (l = 1; l <= NR; ++l)
        if (text[l] !~ /^[ \t]*#/ && text[l] ~ /[^ \t]/)
            candidate[++candidates] = l
    count = candidates > 0 ? int(rand() * 3) + 1 : 0
    for (m = 0; m < count; ++m) {
        l = candidate[int(rand() * candidates) + 1]
        text[l] = mutate(text[l])
        print l > lines_out
    }
    for (l = 1; l <= NR; ++l)
        print text[l]
}
