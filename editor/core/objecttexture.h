#pragma once
// Writing a material onto an object and showing the object's stored texture, colour and
// material in the viewer. The caller opens and commits the undo transaction and updates
// the viewer afterwards.

#include <QString>

#include <TDF_Label.hxx>

struct ObjectMaterial;

// Writes colour, material number and texture settings of the material onto the object and
// puts the material on its presentation. Does nothing for an object without presentation
// (a group). Name and category are not stored; the edge colour is not touched.
void setObjectMaterial(const TDF_Label &object, const ObjectMaterial &material);

// Puts the object's stored texture on its shaded shape, or takes it off; hatches are
// erased (they are not shown in textured display). An unreadable texture file leaves the
// shape as it was, shaded.
void applyObjectTexture(const TDF_Label &object);

// setObjectMaterial, then applyObjectTexture when the documents are shown textured.
void applyObjectMaterial(const TDF_Label &object, const ObjectMaterial &material);

// applyObjectMaterial on the first direct child of root whose name is name; false when no
// child bears the name.
bool applyMaterialByName(const TDF_Label &root, const QString &name, const ObjectMaterial &material);

// The texture key of a texture file and the object's colour: the file path, followed by
// the decimal red, green and blue values when the texture is modulated.
QString textureKey(const QString &file, bool modulate, int red, int green, int blue);

// The presentation of the object made from its stored attributes, as after opening a
// document or undoing a change (the presentation attribute itself keeps only named
// presets): selection mode, display, default transparency for objects without one, and
// colour and material from 0/1, 0/2 and 0/3. Does nothing without presentation. An
// object justShown (from its current shape, as a document just opened) is not computed
// again for its material.
void restoreObjectLook(const TDF_Label &object, bool justShown = false);
// restoreObjectLook on every direct child of root.
void restoreObjectLooks(const TDF_Label &root, bool justShown = false);
