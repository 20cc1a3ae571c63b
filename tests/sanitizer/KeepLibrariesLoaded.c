/* Preloaded into every process of a sanitized test run (scripts/test --sanitize): dlclose() unloads
 * nothing. The GL driver that SDL and EGL load is otherwise unloaded before LeakSanitizer looks, so what
 * the driver's globals still pointed at reads as leaked, from a library it can no longer name. With the
 * libraries kept, leaks are told against the memory that really is reachable, and the few that remain in
 * the driver carry its name for lsan.supp. Built without sanitizers: it is preloaded into
 * programs that have none, too. */

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
