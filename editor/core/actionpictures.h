#pragma once
// Resource folders of the pictures of the main window's actions, for the catalogue of the
// window's own actions and for the registrations of commands.

#define BRV_ICONS ":/Brelvik/icons/Resurs/"
#define BRV_CREATE2D ":/Brelvik/Create2D/Resurs/"
#define BRV_VIEWS ":/Brelvik/Views/Resurs/Views/"
#define BRV_PRIMITIVES ":/Primitives/Resurs/Primitives/"
#define BRV_TOOLS ":/Tools/Resurs/tools/"
#define BRV_GRAPHICS ":/graphics/Resurs/Graphics/"
#define BRV_FURNITURE ":/Didid/Resurs/Didid/"
#define BRV_MACRO ":/Macro/Resurs/"
