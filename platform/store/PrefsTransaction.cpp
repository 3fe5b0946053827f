/*
 * Keeps one batch open on a store from construction until Commit or destruction, whichever comes
 * first.
 */
#include "platform/store/PrefsTransaction.h"

#include "platform/store/PlayerPrefs.h"
#include "platform/store/PreferenceStore.h"

namespace sniper {

PrefsTransaction::PrefsTransaction() : PrefsTransaction(PlayerPrefs::Store()) {}

PrefsTransaction::PrefsTransaction(PreferenceStore& store) : store_(&store) { store_->BeginBatch(); }

PrefsTransaction::~PrefsTransaction() { Commit(); }

bool PrefsTransaction::Commit() {
  if (!open_) return true;
  // Cleared first so the destructor cannot end an enclosing batch.
  open_ = false;
  return store_->EndBatch();
}

}  // namespace sniper
