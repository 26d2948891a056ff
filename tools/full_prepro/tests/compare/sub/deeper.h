/* Gives the __FILE__ spelling of a header two include levels down. */
const char *deeper = __FILE__;
