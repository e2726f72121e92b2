/*
 * Gives the abstract field-bound control interface its out-of-line virtual destructor.
 */
#include "DataAwareControl.h"

namespace widgets {

DataAwareControl::~DataAwareControl() = default;

} // namespace widgets
