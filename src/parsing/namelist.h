// NameList: the names a declarator's parameter list declares, newest first,
// carried up to the function body that declares them. The empty list is one
// shared node, never freed; walking a list stops at it or at null. A node
// keeps its own heap copy of its name, freed with the node, so a list may
// outlive the token texts it was made from.
#pragma once

namespace fen {

struct NameList {
    NameList* next;
    char* name; // own heap copy
};

NameList* namelist_empty();
int namelist_is_end(const NameList* list);
NameList* namelist_cons(NameList* list, const char* name);
NameList* namelist_merge(NameList* first, NameList* second);
void namelist_free(NameList* list);

} // namespace fen
