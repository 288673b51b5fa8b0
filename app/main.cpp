/*
 * Runs the program and returns InitInstance's result as the exit code.
 */
#include "app/mathwall2_app.h"

int main(int argc, char** argv) {
    app::CMathwall2App theApp;
    return theApp.InitInstance(argc, argv);
}
