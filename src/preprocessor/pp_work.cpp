/*
 * Appends to a caller's string while capping it at 16383 characters, one below PpWorkBufferSize.
 */
#include "preprocessor/pp_work.h"

#include "preprocessor/pp_diag.h"

namespace fen {

void pp_save_work(std::string* work, int c) {
    if (work->size() + 1 >= PpWorkBufferSize) {
        pp_fatal("work buffer overflow");
        return;
    }
    work->push_back(static_cast<char>(c));
}

} // namespace fen
