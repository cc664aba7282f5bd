/*
 * Declares the save subcommands and binds their options to this object's members, which the parser
 * fills later, so the object must stay in place until parsing ends and Run may be called only
 * afterwards.
 */
#include "apps/kickvale/save_cli.h"

#include <iostream>

#include "platform/paths.h"
#include "storage/save_command.h"

namespace kv {

SaveCli::SaveCli(CLI::App& cli) {
  save_ = cli.add_subcommand("save", "Show what the save store holds, without changing it");
  // Exactly one of the two must be given, so Run can take anything but dump as get.
  save_->require_subcommand(1);
  const char* dirHelp = "The game's data directory (default: the user's data folder)";
  dump_ = save_->add_subcommand("dump", "Print the decoded table: the file it came from, then key<TAB>text by key");
  dump_->add_option("--data-dir", dataDir_, dirHelp);
  get_ = save_->add_subcommand("get", "Print one value as the game reads it");
  get_->add_option("key", key_, "The save key")->required();
  // A value is text unless asked for as another type (a name prints as it is).
  get_->add_option("--as", type_, "How to read it (default: text)")
      ->check(CLI::IsMember({"int", "float", "bool", "date", "text"}));
  get_->add_option("--data-dir", dataDir_, dirHelp);
}

int SaveCli::Run() const {
  std::filesystem::path dir = dataDir_.empty() ? DefaultDataDirectory() : std::filesystem::path(dataDir_);
  if (dump_->parsed()) return RunSaveDump(dir, std::cout, std::cerr);
  // The parsed type is dereferenced untested, so each name the --as check admits must be one
  // ParseSaveValueType knows.
  return RunSaveGet(dir, key_, *ParseSaveValueType(type_), std::cout, std::cerr);
}

}  // namespace kv
