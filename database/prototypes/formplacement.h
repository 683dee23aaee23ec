#pragma once
// The placement of large windows belongs to the program frame; kept here for the forms that include it so.
#include "database/app/formplacement.h"
