#pragma once

// The production order list lives with the weighing subsystem.
#include "weighing/U_PesagemDesossa.h"
