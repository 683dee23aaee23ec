#pragma once
// The faces of the objects about to be shown are meshed together, on every processor, before
// the viewer shows them. The viewer meshes each object's faces for picking when it shows it,
// one object after another, with the deflection it works out from the object's size; a
// document of twenty thousand bodies waited most of its opening for that. Here the same
// meshes are made first, with the same deflection and angle (the viewer then finds each body
// meshed and goes on), the bodies that share faces or edges in one task so that no two tasks
// write into one edge.

#include <Prs3d_Drawer.hxx>
#include <TDF_Label.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

// The shapes of the objects under root that are shown (their presentation says so).
std::vector<TopoDS_Shape> shownShapes(const TDF_Label &root);

// Meshes every shape not meshed yet as the viewer would for picking it under the drawer (the
// viewer's default one, to which each shown object's own drawer is linked).
void meshForPicking(const std::vector<TopoDS_Shape> &shapes, const Handle(Prs3d_Drawer) &drawer);
