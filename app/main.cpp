#include "platform/host/app_main.h"

int main(int argc, char** argv) { return ws::appMain(argc, argv); }
