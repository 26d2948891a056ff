// Lists built from the back, as a parser's reductions build them: the newer
// element goes in front of the older ones through a link field of its own,
// and an element that was not made (NULL) leaves the list as it is.
#pragma once

namespace fen {

// newer in front of older, or older when there is no newer; newer's link is
// left as it is when there is no older.
template <class Node, class Owner, class Link>
Node* prepend(Node* older, Node* newer, Link Owner::*link) {
    if (newer == nullptr) return older;
    if (older != nullptr) newer->*link = older;
    return newer;
}

} // namespace fen
