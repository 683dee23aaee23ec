#include "editor/app/editormain.h"
#include "editor/modeling/modelingregistry.h"

int main(int argc, char *argv[])
{
    // The libraries above the frame plug their commands and services in before start-up.
    registerModelingBuilders();
    return brelvikMain(argc, argv);
}
