// full_prepro: the outside full C preprocessor of the analyser.
#include <cstdio>
#include <string>

#include "options.h"
#include "preprocess.h"

int main(int argc, char** argv) {
  fen::FpOptions options;
  std::string error;
  if (!fen::fpopt_parse(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  return fen::fp_preprocess(options, stderr);
}
