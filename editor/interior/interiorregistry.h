#pragma once
// Makes the room command, the wall re-cut and the active-wall click known to the command
// facade and to the view, which call them by the name of their class operation:
//   "RoomCommand::createRoom"       numbers W, H, D, L (updated), noDialog; log line
//   "WallCommand::cutWallOpenings"  root
//   "RoomCommand::activateWall"     root and the clicked object's tag; done = activated
//                                   (the caller then re-applies the view filter and redraws)
//   dialog "EditProtoDialog"        root = the prototype object; shows the parameter window

// Registers every builder of this library; called once at start-up.
void registerInteriorBuilders();
