#pragma once

class QCoreApplication;

namespace brv {

// Installs the program's translations: Qt's own Russian texts of its standard buttons and
// boxes (Yes, Cancel, Save, Show Details...; qtbase_ru.qm from Qt's translations folder) and
// the suite's own messages (src/messages/Ru_ru.qm in the application folder). A file that is
// missing is skipped. The translators belong to the application.
void installTranslations(QCoreApplication &application);

} // namespace brv
