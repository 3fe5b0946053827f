/*
 * Registers the recording screens with the engine, exposing their call list as a field and the
 * head-shot routine by name.
 */
#include "platform/core/Reflection.h"
#include "tests/levels/LevelsFixture.h"

namespace sniper::test {

void RecordingScreens::Reflect(TypeBuilder<RecordingScreens>& t) {
  t.Field("calls", &RecordingScreens::calls).Coroutine("PlayHeadShot", &RecordingScreens::PlayHeadShot);
}
SNIPER_COMPONENT(RecordingScreens)

}  // namespace sniper::test
