#pragma once

class QCoreApplication;

namespace brv {

// Installs the program's translations: Qt's own Russian texts of its standard buttons and
// boxes (Yes, Cancel, Save, Show Details...; qtbase_ru.qm from Qt's translations folder) and
// the suite's own messages (src/messages/Ru_ru.qm in the application folder). A file that is
// missing is skipped. The translators belong to the application.
//
// The texts Qt's own widgets make from the locale (month and day names of calendars and
// date fields) are Russian too, whatever language the system is set to: on a system left
// in the C locale they were English.
void installTranslations(QCoreApplication &application);

// The dates of the file dialogs follow the system's locale, which the application object
// reads from the environment as it is made: called first thing in main, this makes its time
// part Russian when the system is set to another language, nothing above it (LC_ALL) says
// otherwise, and the system has the Russian locale (the programs started from here inherit
// the variable, and the C library refuses a whole environment naming a locale it lacks).
void preferRussianDates();

} // namespace brv
