/* Pastes two pairs that form no single token, then x and y, which form xy. */
#define G(a,b) a##b
G(.,.) G(+,-) G(x,y)
