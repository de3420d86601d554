/*
 * Defines the demo fixture's shared scratch database pointer, which starts null.
 */
#include "BaseDemo.h"

testsupport::ScratchDatabase* BaseDemo::scratch = nullptr;
