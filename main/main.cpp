// Entry point of the editor.
#include "Application/Startup/RVStartup.h"

int main(int argc, char** argv)
{
    return RVStartup::run(argc, argv);
}
