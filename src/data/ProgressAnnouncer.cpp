#include "data/ProgressAnnouncer.h"

namespace {
ProgressAnnouncer* current = nullptr;
}  // namespace

ProgressAnnouncer* ProgressAnnouncer::Current() { return current; }
void ProgressAnnouncer::SetCurrent(ProgressAnnouncer* announcer) { current = announcer; }
