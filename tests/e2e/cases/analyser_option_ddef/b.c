/* A second lone int, so both sources can be linked together. */
int b;
