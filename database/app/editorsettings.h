#pragma once
#include "database/data/connections.h"

#include <QString>

namespace brv {

// The 3D editor's own settings file in the application folder, attached to the main
// connection under its base name "Settings" for as long as this object lives, so that one
// batch can copy the guide's tables into it. A missing file is first created with the
// editor's own tables and default rows (never attached empty: the engine would make an
// empty file that the editor then takes for its settings).
class EditorSettingsFile
{
public:
    EditorSettingsFile();
    ~EditorSettingsFile();
    EditorSettingsFile(const EditorSettingsFile &) = delete;
    EditorSettingsFile &operator=(const EditorSettingsFile &) = delete;

    bool isAttached() const { return m_attached; }
    static QString path();

private:
    bool m_attached = false;
};

// What the guides copy into the editor's file (attached as above), each leaving the
// editor's table equal to the guide's: the room, the view presets, the model groups of
// every catalogue, the formula constants; and all four, as a new installation has them.
SqlBatch roomCopyStatements();
SqlBatch viewsCopyStatements();
SqlBatch groupsCopyStatements();
SqlBatch constantsCopyStatements();
SqlBatch editorSettingsCopies();

} // namespace brv
