#pragma once
// One mission of a level group: a child object of the gameplay scene that
// describes the enemy waves, the rewards, where the player starts and the
// clock. The level controller reads the active one; the two concrete kinds
// fix the clock direction.
//
// Virtual properties: the property Foo is the pair GetFoo() / SetFoo(value),
// Foo spelt as it stands (Getmode, GetlevelTime, Gettime3Star, Gettime2Star),
// as in save/PrefsManager.h. The field of the same name holds the copy the
// last call left there: a getter copies what it returns into it, a setter
// ignores its argument and copies the kind's own value into it.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/ReflectionFwd.h"

namespace sniper {

enum class LevelMode { TimeTrial = 0, FreeTime = 1 };

class Level : public Behaviour {
 public:
  // One enemy wave: the object holding its characters and what it counts.
  struct Wave {
    Ref<GameObject> waveParent;  // holds the wave's characters
    int levelsEnemy = 0;         // enemies of the wave that must die
    int levelsFriendly = 0;      // friendlies in the wave
    static void ReflectStruct(TypeBuilder<Wave>& t);
  };

  virtual LevelMode Getmode() = 0;
  virtual void Setmode(LevelMode value) = 0;
  virtual int GetlevelTime() = 0;  // seconds
  virtual void SetlevelTime(int value) = 0;
  virtual int Gettime3Star() = 0;  // clock value at which the third star is lost
  virtual void Settime3Star(int value) = 0;
  virtual int Gettime2Star() = 0;  // clock value from which only one star remains
  virtual void Settime2Star(int value) = 0;

  LevelMode mode = LevelMode::TimeTrial;  // copy of the property
  std::string LevelStartMessage;          // briefing shown before the start
  std::vector<Wave> levelsWave;           // the enemy waves, in order
  int headShotCount = 0;                  // head-shot kills required to win
  int rewardFor1HeadShot = 100;           // cash per head-shot kill
  int rewardFor1SavedFriendly = 50;       // cash per friendly alive at the end
  int cashFor1Star = 0;                   // cash per star
  Ref<Transform> playerStartPosition;     // where the player stands; first child = start trigger
  int levelTime = 0;                      // copy of the property, seconds
  int time3Star = 0;                      // copy of the property
  int time2Star = 0;                      // copy of the property
  float minimumX = -360.0f;               // horizontal look limits, degrees
  float maximumX = 360.0f;
  float minimumY = -85.0f;                // vertical look limits, degrees
  float maximumY = 85.0f;
  float startingY = 0.0f;                 // initial vertical look angle, degrees
  bool isHideTrigger = false;             // hide the start trigger when the level starts
  bool isSpawningLevel = false;           // further waves arrive on a timer
  bool isTraditionalLevel = false;        // the first wave is active from the start

  // What is wrong with the configuration, one line per problem ("wave 1 has
  // no waveParent"); empty when the level can be played as configured.
  std::vector<std::string> Validate();

  // Registers the fields above on a concrete kind (Level itself cannot be
  // created, so it has no registration of its own).
  template <typename C>
  static void ReflectLevel(TypeBuilder<C>& t);
};

class LevelTimeTrial : public Level {
 public:
  LevelMode Getmode() override;
  void Setmode(LevelMode value) override;
  int GetlevelTime() override;
  void SetlevelTime(int value) override;
  int Gettime3Star() override;
  void Settime3Star(int value) override;
  int Gettime2Star() override;
  void Settime2Star(int value) override;

  int levelsTime = 0;    // seconds on the count-down at the start
  int timeFor3Star = 0;  // count-down value at which the third star goes
  int timeFor2Star = 0;  // count-down value from which one star remains

  static void Reflect(TypeBuilder<LevelTimeTrial>& t);
};

class LevelFreeTime : public Level {
 public:
  LevelMode Getmode() override;
  void Setmode(LevelMode value) override;
  int GetlevelTime() override;  // always 0: the clock counts up from 0
  void SetlevelTime(int value) override;
  int Gettime3Star() override;
  void Settime3Star(int value) override;
  int Gettime2Star() override;
  void Settime2Star(int value) override;

  int timeFor3Star = 0;  // elapsed seconds at which the third star goes
  int timeFor2Star = 0;  // elapsed seconds from which one star remains

  static void Reflect(TypeBuilder<LevelFreeTime>& t);
};

template <typename C>
void Level::ReflectLevel(TypeBuilder<C>& t) {
  // Members of the base, seen as members of the kind being registered.
  t.Field("mode", static_cast<LevelMode C::*>(&Level::mode))
      .Field("LevelStartMessage", static_cast<std::string C::*>(&Level::LevelStartMessage))
      .Field("levelsWave", static_cast<std::vector<Wave> C::*>(&Level::levelsWave))
      .Field("headShotCount", static_cast<int C::*>(&Level::headShotCount))
      .Field("rewardFor1HeadShot", static_cast<int C::*>(&Level::rewardFor1HeadShot))
      .Field("rewardFor1SavedFriendly", static_cast<int C::*>(&Level::rewardFor1SavedFriendly))
      .Field("cashFor1Star", static_cast<int C::*>(&Level::cashFor1Star))
      .Field("playerStartPosition", static_cast<Ref<Transform> C::*>(&Level::playerStartPosition))
      .Field("levelTime", static_cast<int C::*>(&Level::levelTime))
      .Field("time3Star", static_cast<int C::*>(&Level::time3Star))
      .Field("time2Star", static_cast<int C::*>(&Level::time2Star))
      .Field("minimumX", static_cast<float C::*>(&Level::minimumX))
      .Field("maximumX", static_cast<float C::*>(&Level::maximumX))
      .Field("minimumY", static_cast<float C::*>(&Level::minimumY))
      .Field("maximumY", static_cast<float C::*>(&Level::maximumY))
      .Field("startingY", static_cast<float C::*>(&Level::startingY))
      .Field("isHideTrigger", static_cast<bool C::*>(&Level::isHideTrigger))
      .Field("isSpawningLevel", static_cast<bool C::*>(&Level::isSpawningLevel))
      .Field("isTraditionalLevel", static_cast<bool C::*>(&Level::isTraditionalLevel));
}

}  // namespace sniper
