#pragma once
// An engine whose assets folder is a fresh temporary directory, for tests
// that write their own mesh, material and texture files.
#include "platform/core/Assets.h"
#include "tests/support/EngineFixture.h"

namespace sniper::test {

class RenderAssetsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine.reset();
    EngineConfig cfg;
    cfg.assetsDir = dir.path();
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(cfg);
  }
  TempDir dir;
};

}  // namespace sniper::test
