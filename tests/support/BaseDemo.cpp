/*
 * Defines BaseDemo's shared scratch database pointer, null until a suite starts.
 */
#include "support/BaseDemo.h"

testsupport::ScratchDatabase* BaseDemo::scratch = nullptr;
