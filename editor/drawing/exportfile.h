#pragma once
#include "editor/drawing/drawingsource.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The vector format (ExportFormat) a file name asks for by its last suffix, compared without
// regard to case; -1 when the name asks for a raster picture.
int exportFormatForFile(const QString &fileName);

// Writes bytes to a temporary file beside fileName and renames it over fileName.
// On failure returns false and sets error to a text for the user.
bool writeExportFile(const QString &fileName, const QByteArray &bytes, QString *error);

// Saves a picture in the format of the file's last suffix (quality -1: the writer's default),
// through a temporary file as above. An unknown suffix, a null picture or a failed write
// return false with a text for the user.
bool saveRasterImage(const QImage &image, const QString &fileName, int quality, QString *error);

// Projects the shapes through the camera (hidden lines removed when hideHidden) and writes
// the drawing in the vector format to fileName. A format without a writer here, or a file
// that cannot be written, returns false with a text for the user and writes nothing.
bool writeVectorDrawing(const QString &fileName, int format, const DrawingCamera &camera,
                        const QVector<DrawingShape> &shapes, bool hideHidden, QString *error);
