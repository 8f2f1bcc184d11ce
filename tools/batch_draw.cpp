/*
 * Maps command names to calls on a GraphContext. One table, built on first use, holds a closure
 * for each name; IsDrawCommand looks names up in it, and RunDrawCommands runs a list against a
 * single context, so each command works on the picture the earlier ones left. Names have to pass
 * IsDrawCommand first, because at() throws on an unknown one.
 */
#include "tools/batch_draw.h"

#include <functional>
#include <map>

namespace ducton {
namespace {

using Command = std::function<SweepStatus(GraphContext&)>;

Command Graph(GraphKind kind) {
  return [kind](GraphContext& g) {
    ShowGraph(g, kind);
    return SweepStatus{};
  };
}

// Unlike the other commands, which return a default status, this one passes on what SetHzRange
// returns, so it can end a list early.
Command Range(std::int32_t hz) {
  return [hz](GraphContext& g) { return SetHzRange(g, hz); };
}

Command Msec(std::int32_t msec) {
  return [msec](GraphContext& g) {
    SetMsecScale(g, msec);
    return SweepStatus{};
  };
}

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> commands = {
      {"response", Graph(GraphKind::Response)},
      {"excursion", Graph(GraphKind::Excursion)},
      {"impedance", Graph(GraphKind::Impedance)},
      {"delay", Graph(GraphKind::GroupDelay)},
      {"conepipe", Graph(GraphKind::ConePipe)},
      {"throat", Graph(GraphKind::ThroatImpedance)},
      {"bold",
       [](GraphContext& g) {
         BoldTrace(g);
         return SweepStatus{};
       }},
      {"wipe",
       [](GraphContext& g) {
         Wipe(g);
         return SweepStatus{};
       }},
      {"hz10", Range(10)},
      {"hz20", Range(20)},
      {"hz100", Range(100)},
      {"msec10", Msec(10)},
      {"msec20", Msec(20)},
      {"msec40", Msec(40)},
  };
  return commands;
}

}  // namespace

bool IsDrawCommand(const std::string& name) { return Commands().count(name) != 0; }

SweepStatus RunDrawCommands(GraphContext& g, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SweepStatus status = Commands().at(name)(g);
    if (!status.ok) return status;
  }
  return {};
}

}  // namespace ducton
