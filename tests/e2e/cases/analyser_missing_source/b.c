/* One int named b, zero at program start. */
int b;
