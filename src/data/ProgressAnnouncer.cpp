/*
 * Keeps the registered announcer in one file-local pointer, so a later registration replaces the
 * earlier one.
 */
#include "data/ProgressAnnouncer.h"

namespace velmora {

namespace {
ProgressAnnouncer* current = nullptr;
}  // namespace

ProgressAnnouncer* ProgressAnnouncer::Current() { return current; }
void ProgressAnnouncer::SetCurrent(ProgressAnnouncer* announcer) { current = announcer; }

}  // namespace velmora
