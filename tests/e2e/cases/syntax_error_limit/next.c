/* Both variables lack an initializer and so start at zero. */
int next_source;
int next_line;
