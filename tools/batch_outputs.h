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

// An output file an option names.
struct OutputFileName {
  std::string option;  // "--values"
  std::string path;
};

// Two options naming one file would leave only the last one's bytes: "options --frd and --zma
// both name 's.txt': each output needs a file of its own", or empty. Standard output, pipes,
// FIFOs and devices take several outputs, one after the other.
std::string SharedOutputFile(const std::vector<OutputFileName>& files);

// None is replaced unless all can be written. Returns empty, or every file that could not
// be written, one after the other.
std::string WriteOutputs(const std::vector<BatchOutput>& outputs);

}  // namespace ducton
