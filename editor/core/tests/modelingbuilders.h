#pragma once
// Registers the builders and dialogs of the modelling library with the command facade,
// as the program does at start-up.

void registerModelingBuilders();
