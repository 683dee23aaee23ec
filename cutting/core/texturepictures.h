#pragma once
#include <QImage>
#include <QString>

namespace cutting {

// The texture pictures of the materials, read through the checked picture reader once per
// state of the file (path, size, time of change) and kept, since the diagrams draw many
// sheets and parts of one material. A null image for no texture, a missing file or a
// refused picture; a refusal is noted to be said once, and the material is drawn in its
// colour.
QImage texturePicture(const QString &path);
void forgetTexturePictures();

} // namespace cutting
