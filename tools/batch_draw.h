#pragma once
// The main window's graph commands by name, for ducton-batch --draw.

#include <string>
#include <vector>

#include "graph/graph_commands.h"

namespace ducton {

bool IsDrawCommand(const std::string& name);

// Runs the commands in order; stops at a Hz-range change whose sweep fails and returns its status.
SweepStatus RunDrawCommands(GraphContext& g, const std::vector<std::string>& names);

}  // namespace ducton
