/* VALUE has no definition here; it must exist before the include. */
int from_system_dir = VALUE;
