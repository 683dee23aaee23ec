#include "editor/app/editormain.h"

int main(int argc, char *argv[])
{
    return brelvikMain(argc, argv);
}
