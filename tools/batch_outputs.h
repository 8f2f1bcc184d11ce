#pragma once
// The batch tool's files: every output of one command is written together, through the safe
// save (files/safe_save.h), and any failure is named with the system's reason.

#include <string>
#include <vector>

namespace ducton {

constexpr int kBadInput = 2;
constexpr int kInputOutputFailure = 5;  // a file that cannot be read or written

struct BatchOutput {
  std::string path;  // "-": standard output
  std::string bytes;
  std::string what;  // "values file"
};

// "'out.csv'", or "to standard output" for "-".
std::string OutputName(const std::string& path);

// "cannot write values file 'out.csv': Permission denied".
std::string CannotWrite(const std::string& what, const std::string& path,
                        const std::string& reason);

// None is replaced unless all can be written. Returns empty, or every file that could not
// be written, one after the other.
std::string WriteOutputs(const std::vector<BatchOutput>& outputs);

}  // namespace ducton
