#include "levels/TyperWriter.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace sniper {

namespace {
// Length of the UTF-8 sequence starting with this byte, so that a letter
// such as "é" appears whole rather than as two broken halves.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void TyperWriter::Awake() {
  txt = GetComponent<Text>();
  Text* label = txt;
  if (!label) {
    Log::Warning("TyperWriter on '" + gameObject()->Path() + "': no Text on the object to type into");
    return;
  }
  story = label->text;
  label->text.clear();
  StartCoroutine("PlayText");
}

Routine TyperWriter::PlayText() {
  for (size_t i = 0; i < story.size();) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(story[i])), story.size() - i);
    Text* label = txt;
    if (!label) co_return;
    label->text.append(story, i, n);
    i += n;
    co_await WaitForSeconds(textTimer);
  }
}

void TyperWriter::Reflect(TypeBuilder<TyperWriter>& t) {
  SNIPER_FIELDS(t, TyperWriter, txt, story, textTimer);
  t.Coroutine("PlayText", &TyperWriter::PlayText);
}

SNIPER_COMPONENT(TyperWriter)

}  // namespace sniper
