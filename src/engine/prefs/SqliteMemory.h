#pragma once
// SQLite's memory, kept for reuse. This system's SQLite is built without per-connection lookaside
// memory, so every statement run mallocs its cursors and record buffers afresh and frees them when it
// ends. These methods give SQLite blocks of a few size classes and keep the freed ones (a bounded
// number of each) for the next request, so a flush in steady play reuses memory SQLite held before.
// Blocks beyond the largest class go straight to the methods that were in place.

namespace qs {

// Installs the methods; they take effect only before SQLite starts, so this is called ahead of the
// store's first open (later calls do nothing). False when SQLite had started already: it then keeps
// its own allocator, which changes nothing but the allocations.
bool UseKeptSqliteMemory();

} // namespace qs
