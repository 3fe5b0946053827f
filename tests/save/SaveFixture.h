#pragma once
// A fresh in-memory preference store behind PlayerPrefs for each test, with
// a record of every write and flush the code under test makes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper::test {

class SaveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<PreferenceStore>();
    PlayerPrefs::SetStore(store.get());
    store->AddWriteListener([this](const PrefWrite& w) { writes.push_back(w); });
  }
  void TearDown() override {
    PlayerPrefs::SetStore(nullptr);
    store.reset();
  }

  int Flushes() const {
    int n = 0;
    for (const PrefWrite& w : writes) n += w.kind == PrefWriteKind::Flush;
    return n;
  }
  // True when the last write of the record is a flush, i.e. nothing written
  // since the last flush is still waiting.
  bool EndsWithFlush() const { return !writes.empty() && writes.back().kind == PrefWriteKind::Flush; }

  std::unique_ptr<PreferenceStore> store;
  std::vector<PrefWrite> writes;
};

}  // namespace sniper::test
