// The save store's ints, as the experience arithmetic reads them.
#pragma once

#include "career/experience.h"
#include "storage/saver.h"

namespace kv {

class SaverInts final : public IntStore {
 public:
  explicit SaverInts(Saver& saver) : saver_(saver) {}
  int GetInt(std::string_view key) const override { return saver_.GetInt(key); }
  void SetInt(std::string_view key, int value) override { saver_.Set(key, value); }

 private:
  Saver& saver_;
};

}  // namespace kv
