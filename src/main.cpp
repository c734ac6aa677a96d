#include "UxaArithClassroom.h"

int main() {
    UxaIntArithClassroom classroom;
    classroom.setUpClassroom();
    classroom.runClassroom();
    return 0;
}
