#pragma once
// The project save of the saved-view dialog: the active document under its name, a picture
// of each chosen saved view beside it, and, for a project document (".xml"), the order
// result database of the same name with ".db", which the database program imports.

#include <QString>
#include <QVector>

class DocumentCommon;
class MacroAnalizer;
struct ViewPreset;

// Turns the window's active view to the saved view: its direction unless it keeps the
// current one, its filter unless it keeps the current one.
void applySavedView(DocumentCommon *window, const ViewPreset &view);

// The picture of a saved view for the project document: "<ViewID>_<base name>.jpg" in
// the document's folder, which the database program shows beside the order.
QString savedViewPicturePath(const QString &document, const ViewPreset &view);

// views: positions in the saved-view array, in the order chosen. True when the document
// was saved; a picture that cannot be written is reported and does not undo the save.
bool saveProjectWithViews(MacroAnalizer *commands, bool mode, const QVector<int> &views);
