/*
 * Checks a level's configuration and supplies the accessors of the two clock kinds. Validate works
 * through the virtual getters, so it judges the values of the concrete kind. Those accessors also
 * refresh the copies in the base fields.
 */
#include "levels/Level.h"
#include "platform/core/Reflection.h"

#include <string>

namespace sniper {

void Level::Wave::ReflectStruct(TypeBuilder<Wave>& t) {
  SNIPER_FIELDS(t, Wave, waveParent, levelsEnemy, levelsFriendly);
}
SNIPER_STRUCT(Level::Wave, "Level.Wave")
SNIPER_ENUM(LevelMode, "LevelMode", {{"TimeTrial", 0}, {"FreeTime", 1}})

std::vector<std::string> Level::Validate() {
  // Problems are gathered rather than stopping at the first, so one call reports them all.
  std::vector<std::string> problems;
  if (levelsWave.empty()) problems.push_back("it has no waves, so it cannot be won");
  for (size_t i = 0; i < levelsWave.size(); ++i) {
    const Wave& w = levelsWave[i];
    // Counts from 0, as the list does: the second wave is reported as "levelsWave[1]".
    const std::string at = "levelsWave[" + std::to_string(i) + "]";
    if (!w.waveParent) problems.push_back(at + " has no waveParent");
    if (w.levelsEnemy < 0) problems.push_back(at + ".levelsEnemy is negative");
    if (w.levelsFriendly < 0) problems.push_back(at + ".levelsFriendly is negative");
  }
  if (!playerStartPosition) problems.push_back("playerStartPosition is not set");
  // Free-time levels fail the first test, so their clock of 0 is no problem. The getters write
  // mode and levelTime, which is why Validate cannot be const.
  if (Getmode() == LevelMode::TimeTrial && GetlevelTime() <= 0)
    problems.push_back("a time-trial level needs levelsTime > 0");
  return problems;
}

// ---- time trial: the kind's own values win over the base fields ----

LevelMode LevelTimeTrial::Getmode() { return mode = LevelMode::TimeTrial; }
void LevelTimeTrial::Setmode(LevelMode) { mode = LevelMode::TimeTrial; }
int LevelTimeTrial::GetlevelTime() { return levelTime = levelsTime; }
// With levelsTime at 90, SetlevelTime(30) leaves levelTime at 90. To change the clock, change
// levelsTime.
void LevelTimeTrial::SetlevelTime(int) { levelTime = levelsTime; }
int LevelTimeTrial::Gettime3Star() { return time3Star = timeFor3Star; }
void LevelTimeTrial::Settime3Star(int) { time3Star = timeFor3Star; }
int LevelTimeTrial::Gettime2Star() { return time2Star = timeFor2Star; }
void LevelTimeTrial::Settime2Star(int) { time2Star = timeFor2Star; }

void LevelTimeTrial::Reflect(TypeBuilder<LevelTimeTrial>& t) {
  // This also registers mode, levelTime and the star copies, so scene data can fill them, but the
  // accessors above overwrite such values when called.
  ReflectLevel(t);
  SNIPER_FIELDS(t, LevelTimeTrial, levelsTime, timeFor3Star, timeFor2Star);
}
SNIPER_COMPONENT(LevelTimeTrial)

// ---- free time: the clock counts up from 0 ----

LevelMode LevelFreeTime::Getmode() { return mode = LevelMode::FreeTime; }
void LevelFreeTime::Setmode(LevelMode) { mode = LevelMode::FreeTime; }
int LevelFreeTime::GetlevelTime() { return levelTime = 0; }
void LevelFreeTime::SetlevelTime(int) { levelTime = 0; }
int LevelFreeTime::Gettime3Star() { return time3Star = timeFor3Star; }
void LevelFreeTime::Settime3Star(int) { time3Star = timeFor3Star; }
int LevelFreeTime::Gettime2Star() { return time2Star = timeFor2Star; }
void LevelFreeTime::Settime2Star(int) { time2Star = timeFor2Star; }

void LevelFreeTime::Reflect(TypeBuilder<LevelFreeTime>& t) {
  ReflectLevel(t);
  // There is no levelsTime here, because this kind has no starting value to configure.
  SNIPER_FIELDS(t, LevelFreeTime, timeFor3Star, timeFor2Star);
}
SNIPER_COMPONENT(LevelFreeTime)

}  // namespace sniper
