#include "UxaTeachingParameters.h"

// Every accessor is defined inline in the header; this unit keeps the class's
// place in the library so that the layout stays one header and one source each.
