/*
 * Keeps the registered listener in one file-local pointer that the last SetCurrent call decides.
 */
#include "data/QualityListener.h"

namespace velmora {

namespace {
QualityListener* current = nullptr;
}  // namespace

QualityListener* QualityListener::Current() { return current; }
void QualityListener::SetCurrent(QualityListener* listener) { current = listener; }

}  // namespace velmora
