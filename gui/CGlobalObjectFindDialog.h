#pragma once
// A plain dialog under the class name some layouts give it: everything is the dialog base's.
#include "CXDialog.h"

class CGlobalObjectFindDialog : public CXDialog {};
