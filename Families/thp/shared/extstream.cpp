/*
 * Defines the stream's destructor; the two counters need no cleanup.
 */
#include "extstream.h"

extstream::~extstream() = default;
