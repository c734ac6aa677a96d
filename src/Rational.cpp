#include "Rational.h"
