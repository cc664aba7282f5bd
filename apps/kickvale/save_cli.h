// `kickvale save dump|get`: the support command's flags (the work is in
// storage/save_command.h).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace kv {

class SaveCli {
 public:
  // Adds the `save` subcommand to `cli`.
  explicit SaveCli(CLI::App& cli);
  // Whether the command line chose `save`; then Run() is the whole program.
  bool Chosen() const { return save_->parsed(); }
  int Run() const;

 private:
  CLI::App* save_;
  CLI::App* dump_;
  CLI::App* get_;
  std::string dataDir_;
  std::string key_;
  std::string type_ = "text";
};

}  // namespace kv
