#include "database/app/editorsettings.h"

#include "common/appfolder.h"
#include "database/data/connections.h"
#include "database/data/globals.h"

#include <QFileInfo>
#include <QMessageBox>

namespace brv {

QString EditorSettingsFile::path()
{
    return applicationDir() + QStringLiteral("/Settings.db");
}

EditorSettingsFile::EditorSettingsFile()
{
    const QString file = path();
    if (!QFileInfo(file).isFile()) {
        QMessageBox::warning(nullptr, QStringLiteral("Ошибка"),
                             QStringLiteral("Не найден файл настроек графического редактора:\n%1.\n"
                                            "Изменения не сохранены.").arg(file));
        return;
    }
    const QString connection = settingsDbPath();
    attachDatabase(connection, file); // a failure shows its own message
    m_attached = attachedFiles().contains(connection, file);
}

EditorSettingsFile::~EditorSettingsFile()
{
    if (m_attached)
        detachDatabase(settingsDbPath(), path());
}

} // namespace brv
