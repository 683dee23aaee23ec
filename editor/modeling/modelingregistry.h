#pragma once
// Makes the builders and dialogs of the modelling commands known to the command facade,
// which calls them by the name of their class operation.

// Registers every builder and dialog of this library; called once at start-up.
void registerModelingBuilders();
